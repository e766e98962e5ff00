/*
 * Keeps one slot per service and fills an empty one with its desktop class when somebody asks for
 * it. The getters go through Use and the setters through Replace, which share one mutex; setting
 * null merely empties the slot. Once per frame OnFrame runs the services' hooks, then polls the
 * low-memory watcher and raises the event.
 */
#include "platform/services/Platform.h"

#include <mutex>
#include <utility>

namespace {

struct Services {
  std::mutex mu;  // guards first use, which may happen on a worker thread (toasts)
  std::unique_ptr<ToastService> toast;
  std::unique_ptr<MemoryInfoService> memoryInfo;
  std::unique_ptr<ReachabilityService> reachability;
  std::unique_ptr<ScreenSleepService> screenSleep;
  std::unique_ptr<UrlOpenerService> urlOpener;
  std::unique_ptr<LowMemoryWatcher> lowMemory;
};

Services& S() {
  static Services services;
  return services;
}

// Callers name only Desktop; Interface follows from the slot. The constructor runs with the mutex
// held, so it must not call a Platform getter. The lock ends on return, and the reference is valid
// until the slot is replaced.
template <class Desktop, class Interface>
Interface& Use(std::unique_ptr<Interface>& slot) {
  std::lock_guard lock(S().mu);
  if (!slot) slot = std::make_unique<Desktop>();
  return *slot;
}

template <class Interface>
void Replace(std::unique_ptr<Interface>& slot, std::unique_ptr<Interface> service) {
  // Declared outside the locked block so that the old service is destroyed after the mutex is
  // released; a destructor that calls Platform would otherwise deadlock.
  std::unique_ptr<Interface> old;
  {
    std::lock_guard lock(S().mu);
    old = std::exchange(slot, std::move(service));
  }
}

}  // namespace

ToastService& Platform::Toast() { return Use<DesktopToast>(S().toast); }
void Platform::SetToast(std::unique_ptr<ToastService> s) { Replace(S().toast, std::move(s)); }
MemoryInfoService& Platform::MemoryInfo() { return Use<DesktopMemoryInfo>(S().memoryInfo); }
void Platform::SetMemoryInfo(std::unique_ptr<MemoryInfoService> s) { Replace(S().memoryInfo, std::move(s)); }
ReachabilityService& Platform::Reachability() { return Use<DesktopReachability>(S().reachability); }
void Platform::SetReachability(std::unique_ptr<ReachabilityService> s) { Replace(S().reachability, std::move(s)); }
ScreenSleepService& Platform::ScreenSleep() { return Use<DesktopScreenSleep>(S().screenSleep); }
void Platform::SetScreenSleep(std::unique_ptr<ScreenSleepService> s) { Replace(S().screenSleep, std::move(s)); }
UrlOpenerService& Platform::UrlOpener() { return Use<DesktopUrlOpener>(S().urlOpener); }
void Platform::SetUrlOpener(std::unique_ptr<UrlOpenerService> s) { Replace(S().urlOpener, std::move(s)); }
LowMemoryWatcher& Platform::LowMemoryWatch() { return Use<DesktopLowMemory>(S().lowMemory); }
void Platform::SetLowMemoryWatch(std::unique_ptr<LowMemoryWatcher> s) { Replace(S().lowMemory, std::move(s)); }

void Platform::ResetServices() {
  SetToast(nullptr);
  SetMemoryInfo(nullptr);
  SetReachability(nullptr);
  SetScreenSleep(nullptr);
  SetUrlOpener(nullptr);
  SetLowMemoryWatch(nullptr);
}

Event<>& Platform::lowMemory() {
  static Event<> event;
  return event;
}

void Platform::OnFrame(float unscaledDeltaTime) {
  // The pointers are gathered before the first hook runs, so a hook must not replace a service.
  // Building the list also creates the services not used yet.
  for (PlatformService* s : std::initializer_list<PlatformService*>{
           &Toast(), &MemoryInfo(), &Reachability(), &ScreenSleep(), &UrlOpener(), &LowMemoryWatch()})
    s->OnFrame(unscaledDeltaTime);
  if (LowMemoryWatch().Poll()) lowMemory().Invoke();
}
