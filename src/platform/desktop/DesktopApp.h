#pragma once
// The desktop shell: an SDL2 window with an OpenGL 3.3 core context, the GL renderer, SDL_mixer
// sound and SDL input, installed as the engine's backends. Any frame loop then shows the game:
// the input backend pumps the window's events at the start of each frame and the renderer
// presents at its end, so the shell's own loop (real frame time) and the level runner's loop
// (fixed frame time, paced to real time) both play in the window.
//
// With `offscreen` the window lives in SDL's offscreen video driver (no X server needed), which
// is how headless screenshots are taken.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Runner.h"

class DesktopRenderer;
class InputBackend;
class SdlInput;

struct DesktopOptions {
  int width = 540;  // window size in screen coordinates (portrait by default)
  int height = 960;
  bool fullscreen = false;
  bool offscreen = false;
  // Frames advance by the run's frameTime (level runs, screenshots); shown in a window they are
  // paced to real time.
  bool fixedFrames = false;
  double frameTime = 1.0 / 60.0;
  bool sound = true;
  std::string screenshot;  // write a PNG of the frame at `screenshotAt` game seconds, then quit
  double screenshotAt = 0.0;
};

enum class DesktopResult { Ok, NoDisplay, Failed };

class DesktopApp {
 public:
  // True when a display (X11 or Wayland) looks usable.
  static bool DisplayAvailable();

  // Opens everything and installs the backends (renderer, audio, input, screen-saver hook,
  // Screen size). Fills `error` with one line when it returns something other than Ok.
  static DesktopResult Open(const DesktopOptions& options, std::string& error);
  static bool isOpen();
  // Uninstalls the backends and closes the window; after Runner::Stop.
  static void Close();

  static DesktopRenderer* renderer();
  // Scripted pointer input to replay alongside the window's own (real pointers are then
  // ignored).
  static void SetInputScript(std::unique_ptr<InputBackend> script);

  // Frames of the scene Runner::Start loaded until the window closes, the run's limits are
  // reached or the screenshot is taken. Real frame time unless fixedFrames.
  static int64_t RunFrames(const RunOptions& run);

  // What the last frame drew, as RGBA rows bottom-up (before the window shows it; offscreen
  // it stays readable).
  static std::vector<uint8_t> ReadFrame(int& width, int& height);

  // After a run that asked for one: false (with `error`) when the screenshot was not written.
  static bool ScreenshotWritten(std::string& error);

  // Reads the window's queue: quit and Esc, pause/resume, size changes, input. While the game
  // is paused in a visible window it waits here for it to come back.
  static void PumpEvents();
};
