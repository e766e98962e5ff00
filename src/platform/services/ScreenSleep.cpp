/*
 * Reduces the timeout to one inhibit flag and calls the hook only when that flag changes or a hook
 * is installed.
 */
#include "platform/services/ScreenSleep.h"

void DesktopScreenSleep::SetSleepTimeout(int value) {
  value_ = value;
  Apply();
}

void DesktopScreenSleep::SetInhibitHook(InhibitHook hook) {
  hook_ = std::move(hook);
  if (hook_) hook_(inhibiting_);
}

void DesktopScreenSleep::Apply() {
  bool inhibit = value_ == SleepTimeout::NeverSleep;
  if (inhibit == inhibiting_) return;
  inhibiting_ = inhibit;
  if (hook_) hook_(inhibit);
}
