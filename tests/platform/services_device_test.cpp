/*
 * Checks the desktop services: toasts, device memory, heap figures, network reachability, screen
 * sleep and low-memory warnings. Most tests build a service, hand it over through a Platform
 * setter and read the effect back through Platform or SystemInfo. Services that depend on time are
 * moved on with Frames(count, seconds), so the expected numbers follow from frame counts. Machine
 * state is mostly replaced by files in dir_, by environment overrides held for one scope, or by
 * interface lists written out in the test. The services are static state shared between tests, so
 * TearDown resets them.
 */
#include <gtest/gtest.h>
#include <net/if.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Platform.h"
#include "platform/services/Profiler.h"
#include "platform/services/SystemInfo.h"
#include "support/EngineFixture.h"

namespace {

// Sets (or clears, with nullopt) an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // not survive a change to the environment. The name is kept as a bare pointer and must outlive
  // the object.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // A variable that did not exist before is removed again and not left behind as an empty text,
  // which getenv would report as set.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ServicesTest : public EngineTest {
 protected:
  void TearDown() override {
    // Services go first, while the engine fixture still stands. Toast sinks capture locals of the
    // test body by reference, and those are already gone here, so nothing may be shown through
    // them any more.
    Platform::ResetServices();
    Application::headless = savedHeadless_;
    EngineTest::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next line reads it. An existing file is replaced, which the pressure test relies on.
  void WriteFile(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  bool savedHeadless_ = Application::headless;
};

TEST_F(ServicesTest, HeadlessToastIsOneLine) {
  Application::headless = true;
  std::vector<std::string> lines;
  auto toast = std::make_unique<DesktopToast>([&](const std::string& l) { lines.push_back(l); });
  // Ownership moves to Platform two lines down; the raw pointer stays good only until the toast
  // service is replaced or reset.
  DesktopToast* raw = toast.get();
  Platform::SetToast(std::move(toast));
  Platform::ShowToast("No Internet Connection!");
  EXPECT_EQ(lines, std::vector<std::string>{"toast: No Internet Connection!"});
  EXPECT_FALSE(raw->Current());
}

TEST_F(ServicesTest, WindowedToastsWaitTheirTurnForTwoSecondsOfRealTime) {
  Application::headless = false;
  // With a window, a toast must not also go out as a text line, so the sink fails the test if it
  // is called.
  Platform::SetToast(std::make_unique<DesktopToast>([](const std::string& l) { ADD_FAILURE() << l; }));
  Platform::ShowToast("first");
  Platform::ShowToast("second");
  Time::timeScale = 0;  // a paused game still lets toasts go by
  auto now = [] { return Platform::Toast().Current(); };
  ASSERT_TRUE(now());
  EXPECT_EQ(now()->message, "first");
  EXPECT_FLOAT_EQ(now()->remaining, 2.0f);
  // Three frames of 0.25 s take 0.75 s off the 2 s, leaving 1.25 s.
  Frames(3, 0.25);
  EXPECT_EQ(now()->message, "first");
  EXPECT_FLOAT_EQ(now()->remaining, 1.25f);
  // Five of these six frames use up the first toast's 1.25 s; the sixth already counts for the
  // second, 2 - 0.25 = 1.75 s.
  Frames(6, 0.25);
  EXPECT_EQ(now()->message, "second");
  EXPECT_FLOAT_EQ(now()->remaining, 1.75f);
  Frames(7, 0.25);
  EXPECT_FALSE(now());
}

TEST_F(ServicesTest, DeviceMemoryComesFromMemTotal) {
  const std::string meminfo =
      "MemFree:         1843200 kB\n"
      "MemTotal:        3915776 kB\n"
      "MemAvailable:    2411724 kB\n";
  // The figure is in kB and comes back in MB: 3915776 / 1024 = 3824. The line is found by its key,
  // although it is not the first one.
  EXPECT_EQ(ParseMemTotalMB(meminfo), 3824);
  // A key that merely starts with MemTotal must not match.
  EXPECT_EQ(ParseMemTotalMB("MemTotalX: 100 kB\nMemFree: 3 kB\n"), std::nullopt);
  EXPECT_EQ(ParseMemTotalMB("MemTotal:  lots kB\n"), std::nullopt);
  EXPECT_EQ(ParseMemTotalMB(""), std::nullopt);
  // Unlike the function above, this one returns the number as written, with no division, and copes
  // with tabs between key and value.
  EXPECT_EQ(ParseProcField("VmSize:\t  123456 kB\nVmRSS:\t    2048 kB\n", "VmRSS"), 2048);

  // Clears an override that may be set on the machine running the test, so that the file decides.
  ScopedEnv noOverride(DesktopMemoryInfo::kOverrideEnv, std::nullopt);
  WriteFile("meminfo", meminfo);
  Platform::SetMemoryInfo(std::make_unique<DesktopMemoryInfo>((dir_ / "meminfo").string()));
  EXPECT_EQ(SystemInfo::systemMemorySize(), 3824);

  {
    // The override is gone again when the size is read below, so 1536 can only come out if the
    // service took it while being constructed.
    ScopedEnv small(DesktopMemoryInfo::kOverrideEnv, "1536");
    Platform::SetMemoryInfo(std::make_unique<DesktopMemoryInfo>((dir_ / "meminfo").string()));
  }
  EXPECT_EQ(SystemInfo::systemMemorySize(), 1536);
  Platform::SetMemoryInfo(DesktopMemoryInfo::WithSize(2048));
  EXPECT_EQ(SystemInfo::systemMemorySize(), 2048);
}

TEST_F(ServicesTest, HeapFiguresFollowAllocations) {
  int64_t before = Profiler::GetTotalAllocatedMemoryLong();
  constexpr size_t kBlock = 64 << 20;
  std::vector<char> block(kBlock, 1);  // touched, so it counts even as resident memory
  int64_t allocated = Profiler::GetTotalAllocatedMemoryLong();
  int64_t reserved = Profiler::GetTotalReservedMemoryLong();
  // Half of the 64 MiB block is enough, which leaves 32 MiB of slack for other memory released
  // between the two readings.
  EXPECT_GE(allocated - before, static_cast<int64_t>(kBlock) / 2) << before << " -> " << allocated;
  EXPECT_LE(allocated, reserved);
  EXPECT_EQ(block[kBlock - 1], 1);
}

TEST_F(ServicesTest, ReachabilityFromInterfacesOrTheOverride) {
  const unsigned live = IFF_UP | IFF_RUNNING;
  struct Case {
    std::vector<NetworkInterfaceInfo> interfaces;
    NetworkReachability expected;
  };
  // Loopback never counts, and an interface needs IFF_RUNNING as well as an IP address family. In
  // the last case the local network wins although the carrier interface is listed first.
  const std::vector<Case> cases = {
      {{}, NetworkReachability::NotReachable},
      {{{"lo", live | IFF_LOOPBACK, AF_INET}, {"lo", live | IFF_LOOPBACK, AF_INET6}}, NetworkReachability::NotReachable},
      {{{"lo", live | IFF_LOOPBACK, AF_INET}, {"eth0", live, AF_INET}}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {{{"eth0", IFF_UP, AF_INET}}, NetworkReachability::NotReachable},       // cable out
      {{{"wlan0", live, AF_PACKET}}, NetworkReachability::NotReachable},      // no address yet
      {{{"wwan0", live, AF_INET6}}, NetworkReachability::ReachableViaCarrierDataNetwork},
      {{{"wwan0", live, AF_INET}, {"wlan0", live, AF_INET}}, NetworkReachability::ReachableViaLocalAreaNetwork},
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(ClassifyInterfaces(cases[i].interfaces), cases[i].expected) << i;

  struct Override {
    const char* text;
    std::optional<NetworkReachability> expected;
  };
  for (const Override& o : std::vector<Override>{{"none", NetworkReachability::NotReachable},
                                                 {"WiFi", NetworkReachability::ReachableViaLocalAreaNetwork},
                                                 {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
                                                 {"5g", std::nullopt}}) {
    EXPECT_EQ(ParseReachability(o.text), o.expected) << o.text;
    // An unknown word such as 5g has no service behaviour to compare, so only the parser is
    // checked for it.
    if (!o.expected) continue;
    {
      // Set only while the service is constructed; the answer is read after the variable has been
      // restored.
      ScopedEnv forced(DesktopReachability::kOverrideEnv, o.text);
      Platform::SetReachability(std::make_unique<DesktopReachability>());
    }
    EXPECT_EQ(Platform::internetReachability(), *o.expected) << o.text;
  }
}

TEST_F(ServicesTest, NeverSleepHoldsTheScreenSaverOffUntilReleased) {
  auto screen = std::make_unique<DesktopScreenSleep>();
  DesktopScreenSleep* raw = screen.get();
  Platform::SetScreenSleep(std::move(screen));
  EXPECT_EQ(Platform::sleepTimeout(), SleepTimeout::SystemSetting);

  int saved = Platform::sleepTimeout();
  Platform::SetSleepTimeout(SleepTimeout::NeverSleep);  // before any window exists
  std::vector<bool> calls;
  // The hook arrives after the first request, yet the two NeverSleep requests together must give a
  // single true. Going back to the saved setting gives the false, and the later change to 30 adds
  // no call, as nothing is held by then.
  raw->SetInhibitHook([&](bool inhibit) { calls.push_back(inhibit); });
  Platform::SetSleepTimeout(SleepTimeout::NeverSleep);
  Platform::SetSleepTimeout(saved);
  Platform::SetSleepTimeout(30);
  EXPECT_EQ(Platform::sleepTimeout(), 30);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(ServicesTest, SignalWarnsOfLowMemoryOnTheNextFrameOnTheMainThread) {
  DesktopLowMemoryOptions options;
  // A path that does not exist keeps real memory pressure out, so the signal is the only source of
  // warnings.
  options.pressurePath = (dir_ / "no-psi").string();
  Platform::SetLowMemoryWatch(std::make_unique<DesktopLowMemory>(options));
  int warnings = 0;
  const auto mainThread = std::this_thread::get_id();
  int token = Platform::lowMemory().Add([&] {
    ++warnings;
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
  });
  Frames(1);
  // The default action of SIGUSR1 ends the process, so the watch must have its handler in place by
  // now. raise returns after the handler has run, which makes the zero below meaningful.
  ASSERT_EQ(raise(SIGUSR1), 0);
  EXPECT_EQ(warnings, 0);  // the handler only raises a flag
  Frames(1);
  EXPECT_EQ(warnings, 1);
  // The flag is used up by the first warning; further frames must not repeat it.
  Frames(3);
  EXPECT_EQ(warnings, 1);
  Platform::lowMemory().Remove(token);
}

TEST_F(ServicesTest, PressureWarnsOnceEachTimeItRises) {
  EXPECT_EQ(ParsePsiSomeAvg10("some avg10=12.50 avg60=3.00 avg300=1.00 total=999\nfull avg10=1.00"), 12.5);
  EXPECT_EQ(ParsePsiSomeAvg10("full avg10=12.50 avg60=3.00\n"), std::nullopt);
  EXPECT_EQ(ParsePsiSomeAvg10("some avg10=x avg60=3.00\n"), std::nullopt);

  auto pressure = [&](const char* avg10) {
    WriteFile("memory", std::string("some avg10=") + avg10 + " avg60=0.00 avg300=0.00 total=0\n"
                        "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
  };
  DesktopLowMemoryOptions options;
  options.pressurePath = (dir_ / "memory").string();
  options.thresholdPercent = 10;
  // No waiting between checks, so a rewritten file is noticed within the few frames each step
  // runs.
  options.checkIntervalSeconds = 0;
  pressure("2.00");
  Platform::SetLowMemoryWatch(std::make_unique<DesktopLowMemory>(options));
  int warnings = 0;
  int token = Platform::lowMemory().Add([&] { ++warnings; });
  Frames(2);
  EXPECT_EQ(warnings, 0);
  pressure("42.00");
  Frames(3);
  EXPECT_EQ(warnings, 1);
  pressure("0.50");
  // The watch has to see the low value for a frame. Without it, 42 followed by 11 would be one
  // stretch above the threshold of 10 and give one warning, not two.
  Frames(1);
  pressure("11.00");
  Frames(2);
  EXPECT_EQ(warnings, 2);
  Platform::lowMemory().Remove(token);
}

TEST_F(ServicesTest, ScheduledWarningComesOnceAtItsTime) {
  DesktopLowMemoryOptions options;
  options.pressurePath = (dir_ / "no-psi").string();
  options.warnAtSeconds = 0.5;
  Platform::SetLowMemoryWatch(std::make_unique<DesktopLowMemory>(options));
  std::vector<double> at;
  int token = Platform::lowMemory().Add([&] { at.push_back(Time::unscaledTimeAsDouble); });
  // 60 frames of 0.025 s cover 1.5 s, so 1 s remains after the warning for a wrongly repeated one
  // to show. The tolerance of 0.03 is a little over one frame.
  Frames(60, 0.025);
  Platform::lowMemory().Remove(token);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0], 0.5, 0.03);
}

}  // namespace
