#pragma once
// Short on-screen messages. Callable from any thread, as a phone's toast is.
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/services/PlatformService.h"

// What the overlay draws this frame.
struct ToastView {
  std::string message;
  float remaining = 0;  // seconds left on screen
};

class ToastService : public PlatformService {
 public:
  static constexpr float kShortDuration = 2.0f;  // seconds of real time
  virtual void Show(const std::string& message) = 0;
  // The toast the game draws itself, if any (none where the system draws toasts).
  virtual std::optional<ToastView> Current() const { return std::nullopt; }
};

// Headless: one line on stderr per toast. Windowed: queued and shown one after another for the
// overlay to draw; each frame moves them on by real time.
class DesktopToast : public ToastService {
 public:
  static constexpr size_t kMaxQueued = 16;
  using LineWriter = std::function<void(const std::string& line)>;

  // `writeLine` receives the headless lines (stderr when empty).
  explicit DesktopToast(LineWriter writeLine = {});

  void Show(const std::string& message) override;
  void OnFrame(float unscaledDeltaTime) override;
  std::optional<ToastView> Current() const override;

 private:
  LineWriter writeLine_;
  mutable std::mutex mu_;
  std::deque<std::string> queue_;  // front is on screen
  float remaining_ = 0;
};
