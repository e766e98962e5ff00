#pragma once
// The desktop layer as the executable sees it. The executable loads the layer as a module only
// when a window (or an offscreen screenshot) is wanted, so headless runs never map SDL, GL or
// the sound stack; everything it needs from the layer goes through this interface.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "platform/desktop/DesktopApp.h"

class DesktopShell {
 public:
  virtual ~DesktopShell() = default;
  virtual DesktopResult Open(const DesktopOptions& options, std::string& error) = 0;
  virtual void Close() = 0;
  virtual void SetInputScript(std::unique_ptr<InputBackend> script) = 0;
  virtual int64_t RunFrames(const RunOptions& run) = 0;
  virtual std::vector<uint8_t> ReadFrame(int& width, int& height) = 0;
  virtual bool ScreenshotWritten(std::string& error) = 0;
  virtual bool WritePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, int width,
                        int height) = 0;
  // Debug drawing over the scene: `gather` runs before each drawn frame and adds its lines with
  // AddDebugLine. An empty `gather` stops it.
  virtual void SetDebugDraw(std::function<void()> gather) = 0;
  virtual void AddDebugLine(const Vector3& from, const Vector3& to, const Color& color) = 0;
};

// The module's one entry point, looked up by this name.
inline constexpr const char* kDesktopShellEntry = "HangwickDesktopShell";
extern "C" DesktopShell* HangwickDesktopShell();
