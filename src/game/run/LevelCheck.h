#pragma once
// The level checker: loads a level template file in a scratch scene, under the camera of the game
// scene, lets its ropes build, and lists every problem that would spoil the level: no character,
// a route that does not end on the final destination trigger, a rope without its start or end
// point, references the loader cannot resolve, the boy or the destination out of camera view.
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/runtime/Runner.h"

class LevelCheck {
 public:
  // The problems of the level file, one line each ("<file>: <what>"); empty when there are none.
  // Configures the engine from `run` (content folder, seed) and leaves the scratch scene live; the
  // caller stops the engine.
  static std::vector<std::string> Problems(const std::string& file, const RunOptions& run = {});

  // Writes the problems to `out` (or one line saying the level is fine); 1 when there are any.
  static int Run(const std::string& file, std::ostream& out, const RunOptions& run = {});
};
