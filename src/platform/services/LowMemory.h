#pragma once
// Notices that the system is short of memory. The warning itself is delivered on the main
// thread by the frame loop (Platform::lowMemory()).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/PlatformService.h"

class LowMemoryWatcher : public PlatformService {
 public:
  // Called once per frame on the main thread; true when a warning is due now.
  virtual bool Poll() = 0;
};

// The "some avg10" figure of /proc/pressure/memory text (percent of the last 10 s in which at
// least one task waited for memory).
std::optional<double> ParsePsiSomeAvg10(std::string_view text);

struct DesktopLowMemoryOptions {
  std::string pressurePath = "/proc/pressure/memory";
  double thresholdPercent = 10;     // "some avg10" above this is pressure
  double checkIntervalSeconds = 5;  // the file is read at most this often
  double warnAtSeconds = -1;        // one warning at this much unscaled game time (-1: none)
  bool developerKey = true;         // F9 warns (trying the game's reaction by hand)
};

// Desktop: Linux pressure stall information, where the kernel has it, warns once each time
// pressure rises above the threshold; SIGUSR1 warns on the next frame (for tests and for
// trying the game's reaction by hand: kill -USR1 <pid>), and so do F9 and a scheduled time.
class DesktopLowMemory : public LowMemoryWatcher {
 public:
  explicit DesktopLowMemory(DesktopLowMemoryOptions options = {});
  bool Poll() override;

 private:
  bool PressureRose();
  DesktopLowMemoryOptions options_;
  bool pressureAvailable_ = true;
  bool underPressure_ = false;
  bool scheduledSent_ = false;
  std::optional<std::chrono::steady_clock::time_point> lastCheck_;
};
