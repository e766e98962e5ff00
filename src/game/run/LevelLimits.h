#pragma once
// What a level may ask of the engine, and shapes that can never be touched. Used by the level
// checker; each problem is one line without the file name.
#include <string>
#include <vector>

class GameObject;

namespace LevelLimits {

// Segments of all ropes of one level together (the shipped levels use a few hundred); each is a
// body and a joint, so far more would only stall the simulation.
constexpr float kMaxSegmentsInAll = 20000;

// Before the level's first frame (the ropes are not built yet): too many segments asked for.
std::vector<std::string> BeforeBuild(GameObject* level);

// Colliders whose shape has no extent (a zero size, radius or scale): nothing ever hits them.
std::vector<std::string> ZeroSizeColliders(GameObject* level);

}  // namespace LevelLimits
