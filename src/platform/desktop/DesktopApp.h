#pragma once
// The windowed game: an SDL2 window with an OpenGL 3.3 core context driving the frame loop.
// With `offscreen` the same loop renders into SDL's offscreen driver (no X server needed), which
// is how headless screenshots are taken.
#include <string>

#include "engine/runtime/Runner.h"

struct DesktopOptions {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool offscreen = false;
  std::string screenshot;     // write a PNG of the frame at `screenshotAt` game seconds, then exit
  double screenshotAt = 0.0;
  bool debugPhysics = false;
};

enum class DesktopResult { Ok, NoDisplay, Failed };

class DesktopApp {
 public:
  // Runs until the window closes (or the run's limits, or the screenshot). Fills `error` with
  // one line when it returns something other than Ok.
  static DesktopResult Run(const RunOptions& run, const DesktopOptions& options, std::string& error);
  // True when a display (X11 or Wayland) looks usable.
  static bool DisplayAvailable();
};
