/*
 * Forwards the module's interface to the static DesktopApp functions and to the renderer it owns,
 * holding no state itself. The debug drawing calls do nothing while there is no renderer, so they
 * belong after a successful Open.
 */
#include "platform/desktop/DesktopShell.h"

#include "engine/input/Input.h"
#include "platform/desktop/DesktopRenderer.h"
#include "platform/desktop/Screenshot.h"

namespace {

class Shell final : public DesktopShell {
 public:
  DesktopResult Open(const DesktopOptions& o, std::string& error) override { return DesktopApp::Open(o, error); }
  void Close() override { DesktopApp::Close(); }
  void SetInputScript(std::unique_ptr<InputBackend> script) override { DesktopApp::SetInputScript(std::move(script)); }
  int64_t RunFrames(const RunOptions& run) override { return DesktopApp::RunFrames(run); }
  std::vector<uint8_t> ReadFrame(int& width, int& height) override { return DesktopApp::ReadFrame(width, height); }
  bool ScreenshotWritten(std::string& error) override { return DesktopApp::ScreenshotWritten(error); }
  bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) override {
    // The leading :: picks the free function; without it the call would find this method and
    // recurse.
    return ::WritePng(path, rgba, width, height);
  }
  void SetDebugDraw(std::function<void()> gather) override {
    if (DesktopRenderer* r = DesktopApp::renderer()) r->beforeDraw = std::move(gather);
  }
  void AddDebugLine(const Vector3& from, const Vector3& to, const Color& color) override {
    if (DesktopRenderer* r = DesktopApp::renderer()) r->AddDebugLine(from, to, color);
  }
};

}  // namespace

// C linkage keeps the symbol unmangled, so a lookup by kDesktopShellEntry finds it. The shell is a
// function static: callers share it and must not delete it.
extern "C" __attribute__((visibility("default"))) DesktopShell* HangwickDesktopShell() {
  static Shell shell;
  return &shell;
}
