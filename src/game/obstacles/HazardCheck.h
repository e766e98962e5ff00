#pragma once
// What the level checker knows about hazards and props: the parts each kind needs to work (a
// cannon's barrel, a slider's knob, a laser's beams, a watcher's ropes, ...). One line per
// problem, naming the object by its path below the level.
#include <string>
#include <vector>

class GameObject;

namespace HazardCheck {

std::vector<std::string> Problems(GameObject* level);

}  // namespace HazardCheck
