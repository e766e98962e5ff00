#pragma once
// How long the screen may stay on without input: seconds, or one of the two constants.
#include <functional>

#include "platform/services/PlatformService.h"

struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class ScreenSleepService : public PlatformService {
 public:
  virtual int sleepTimeout() const = 0;
  virtual void SetSleepTimeout(int value) = 0;
};

// Desktop: only "never sleep" means something here; while it is set the window backend is
// asked to hold the screen saver off. Without a backend (headless) the value is just kept.
class DesktopScreenSleep : public ScreenSleepService {
 public:
  using InhibitHook = std::function<void(bool inhibit)>;

  int sleepTimeout() const override { return value_; }
  void SetSleepTimeout(int value) override;
  // The backend installs this once its window exists; it is told the current state at once.
  void SetInhibitHook(InhibitHook hook);
  bool inhibiting() const { return inhibiting_; }

 private:
  void Apply();
  int value_ = SleepTimeout::SystemSetting;
  bool inhibiting_ = false;
  InhibitHook hook_;
};
