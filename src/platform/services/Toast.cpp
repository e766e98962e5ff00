#include "platform/services/Toast.h"

#include <cstdio>

#include "engine/core/Application.h"

DesktopToast::DesktopToast(LineWriter writeLine) : writeLine_(std::move(writeLine)) {}

void DesktopToast::Show(const std::string& message) {
  if (Application::headless) {
    std::string line = "toast: " + message;
    if (writeLine_) {
      writeLine_(line);
    } else {
      std::lock_guard lock(mu_);  // keeps lines from two threads apart
      std::fprintf(stderr, "%s\n", line.c_str());
    }
    return;
  }
  std::lock_guard lock(mu_);
  if (queue_.empty()) remaining_ = kShortDuration;
  // A burst (debug lines mirrored as toasts) must not keep the screen busy for minutes:
  // the oldest waiting ones give way, the one on screen stays.
  static_assert(kMaxQueued >= 2);
  if (queue_.size() >= kMaxQueued) queue_.erase(queue_.begin() + 1);
  queue_.push_back(message);
}

void DesktopToast::OnFrame(float unscaledDeltaTime) {
  std::lock_guard lock(mu_);
  if (queue_.empty()) return;
  remaining_ -= unscaledDeltaTime;
  while (!queue_.empty() && remaining_ <= 0) {
    float overshoot = -remaining_;
    queue_.pop_front();
    remaining_ = queue_.empty() ? 0 : kShortDuration - overshoot;
  }
}

std::optional<ToastView> DesktopToast::Current() const {
  std::lock_guard lock(mu_);
  if (queue_.empty()) return std::nullopt;
  return ToastView{queue_.front(), remaining_};
}
