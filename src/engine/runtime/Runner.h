#pragma once
// Start-up and the frame loop shared by the windowed game and headless runs.
#include <cstdint>
#include <functional>
#include <string>

struct RunOptions {
  bool headless = true;
  std::string scene = "game";
  int64_t frames = -1;     // stop after this many frames (-1: no limit)
  double seconds = -1;     // stop after this much unscaled time (-1: no limit)
  uint32_t seed = 1;
  std::string contentDir;  // "" = built-in default
  std::string dataDir;
  double frameTime = 1.0 / 60.0;  // headless frames advance by this much
};

class Runner {
 public:
  // Content-level configuration every run needs (layer names). Throws LoadError.
  static void LoadConfig();
  // Other layers add their own configuration (physics settings, ...) from static initialisers;
  // each runs after the layer names are loaded and may throw LoadError.
  static void AddConfigLoader(std::function<void()> loader);
  // Seeds, paths and configuration; loads the first scene. Throws LoadError.
  static void Start(const RunOptions& options);
  // Runs frames until a limit is reached, `stop` returns true or the application quits.
  // `stop` may be empty.
  static int64_t RunFrames(const RunOptions& options, const std::function<bool()>& stop);
  static void Stop();

 private:
  static void LoadLayerNames();
};
