/*
 * Polls four sources for a low-memory warning: SIGUSR1, a rise in a PSI pressure figure, the F9
 * key and a scheduled time. The signal handler only sets a flag, which the next Poll takes and
 * clears.
 */
#include "platform/services/LowMemory.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace {

std::atomic<bool> g_signalled{false};
// A signal handler may only touch atomics that take no lock.
static_assert(std::atomic<bool>::is_always_lock_free);

void OnSignal(int) { g_signalled.store(true, std::memory_order_relaxed); }

// Once per process and never undone, so replacing the watcher can never leave SIGUSR1 at its
// default action (which ends the process).
void InstallSignalHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &sa, nullptr);
  });
}

}  // namespace

std::optional<double> ParsePsiSomeAvg10(std::string_view text) {
  // some avg10=0.00 avg60=0.00 avg300=0.00 total=0
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.substr(0, 5) != "some ") return std::nullopt;
  size_t at = line.find("avg10=");
  if (at == std::string_view::npos) return std::nullopt;
  // Without a following space the count is huge and substr stops at the line's end.
  std::string number(line.substr(at + 6, line.find(' ', at) - (at + 6)));
  char* end = nullptr;
  double value = std::strtod(number.c_str(), &end);
  if (number.empty() || end != number.c_str() + number.size()) return std::nullopt;
  return value;
}

DesktopLowMemory::DesktopLowMemory(DesktopLowMemoryOptions options) : options_(std::move(options)) {
  InstallSignalHandler();
}

bool DesktopLowMemory::Poll() {
  // Taking the flag clears it, so several signals between two polls give one warning.
  bool signalled = g_signalled.exchange(false, std::memory_order_relaxed);
  // Each source is read before the final or, so one firing does not leave another unread.
  bool rose = PressureRose();
  bool key = options_.developerKey && Input::GetKeyDown(KeyCode::F9);
  bool scheduled = false;
  if (options_.warnAtSeconds >= 0 && !scheduledSent_ && Time::unscaledTimeAsDouble >= options_.warnAtSeconds) {
    scheduledSent_ = true;
    scheduled = true;
  }
  return signalled || rose || key || scheduled;
}

bool DesktopLowMemory::PressureRose() {
  if (!pressureAvailable_) return false;
  auto now = std::chrono::steady_clock::now();
  if (lastCheck_ && now - *lastCheck_ < std::chrono::duration<double>(options_.checkIntervalSeconds)) return false;
  lastCheck_ = now;
  std::ifstream in(options_.pressurePath);
  auto avg10 = in ? ParsePsiSomeAvg10(std::string(std::istreambuf_iterator<char>(in), {})) : std::nullopt;
  if (!avg10) {
    pressureAvailable_ = false;  // older kernels and some containers have no PSI; the signal still works
    return false;
  }
  // Fires on crossing only: with a threshold of 10, readings 5, 12, 15, 8, 12 fire at both 12s.
  bool above = *avg10 > options_.thresholdPercent;
  bool rose = above && !underPressure_;
  underPressure_ = above;
  return rose;
}
