#pragma once
// hangwick --explore-level FILE: plays random input plans on one level, each in a headless
// child process of this same binary (the engine's world is one per process), several at once,
// and prints how they ended. Exit 1 when a plan left the boy stuck or a run failed.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/runtime/Runner.h"

struct ExploreOptions {
  std::string levelFile;
  int plans = 100;
  int across = 15;          // straight swipes across the screen, at evenly spaced heights
  std::uint32_t seed = 1;
  int jobs = 0;             // child processes at once; 0: one per core
  double seconds = 40;      // a run still going after this long counts as stuck (or hanging)
  double hangingGiveUp = 4; // a boy still hanging this long after the last input stays so
  std::string contentDir;
};

int ExploreLevel(const ExploreOptions& options, std::ostream& out);
