#pragma once
// The phone services the game uses, each behind an interface. Desktop implementations are
// made on first use; tests and other backends replace them (a null pointer restores the
// desktop one). Replace services at start-up or in tests, not while other threads use them.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "platform/services/LowMemory.h"
#include "platform/services/MemoryInfo.h"
#include "platform/services/Reachability.h"
#include "platform/services/ScreenSleep.h"
#include "platform/services/Toast.h"
#include "platform/services/UrlOpener.h"

class Platform {
 public:
  static ToastService& Toast();
  static void SetToast(std::unique_ptr<ToastService> service);
  static MemoryInfoService& MemoryInfo();
  static void SetMemoryInfo(std::unique_ptr<MemoryInfoService> service);
  static ReachabilityService& Reachability();
  static void SetReachability(std::unique_ptr<ReachabilityService> service);
  static ScreenSleepService& ScreenSleep();
  static void SetScreenSleep(std::unique_ptr<ScreenSleepService> service);
  static UrlOpenerService& UrlOpener();
  static void SetUrlOpener(std::unique_ptr<UrlOpenerService> service);
  static LowMemoryWatcher& LowMemoryWatch();
  static void SetLowMemoryWatch(std::unique_ptr<LowMemoryWatcher> service);
  // Every service back to its desktop implementation (made again on next use).
  static void ResetServices();

  // Shorthands for game code.
  static void ShowToast(const std::string& message) { Toast().Show(message); }
  static bool OpenURL(const std::string& url) { return UrlOpener().OpenURL(url); }
  static NetworkReachability internetReachability() { return Reachability().internetReachability(); }
  static int sleepTimeout() { return ScreenSleep().sleepTimeout(); }
  static void SetSleepTimeout(int value) { ScreenSleep().SetSleepTimeout(value); }

  // Raised on the main thread, at the start of the frame after the system warned.
  static Event<>& lowMemory();

  // Once per frame on the main thread, before the components' updates.
  static void OnFrame(float unscaledDeltaTime);
};
