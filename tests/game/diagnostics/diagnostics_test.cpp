// The developer overlays and the low-memory reaction: the frame-rate label at a steady 60, the
// play clock's text, a paused interval, memory figures rounded half to even every 2 s, and the
// warning count's thresholds, analytics limit and memory release.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/diagnostics/FPSDisplay.h"
#include "game/diagnostics/MemoryAlert.h"
#include "game/diagnostics/MemoryProfilerDisplay.h"
#include "game/monetization/ads/config/AdSdkType.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/events_test_support.h"
#include "platform/services/Platform.h"

using VantorelMonetization::AdsManagement::AdSdkType;

namespace {

class DiagnosticsTest : public EventsLogTest {
 protected:
  // Time scale and platform services are global, so a paused clock or a fake service would
  // otherwise carry over into the next test.
  void TearDown() override {
    Time::timeScale = 1;
    Platform::ResetServices();
    EventsLogTest::TearDown();
  }
};

TEST_F(DiagnosticsTest, SteadySixtyReadsSixtyAndSeventeenMs) {
  GameObject* go = GameObject::Create("FPS");
  auto* label = go->AddComponent<Text>();
  auto* fps = go->AddComponent<FPSDisplay>();
  // 31 frames last about 0.517 s, past the first interval and well short of the second.
  Frames(31, 1.0 / 60);  // one 0.5 s interval
  // 1000 / 60 is 16.67 ms, shown rounded as 17. The text up to the first line break is compared,
  // leaving the statistics below it out.
  EXPECT_EQ(label->text.substr(0, label->text.find('\n')), "FPS: 60 (17 ms)");
  EXPECT_FALSE(fps->StartCalculation);
  EXPECT_EQ(fps->MaxFPS, 0);  // no statistics before 1.5 s
  // 181 frames in all, about 3 s, so the statistics have started and taken several readings.
  Frames(150, 1.0 / 60);
  EXPECT_TRUE(fps->StartCalculation);
  EXPECT_GE(fps->MaxFPS, 59);
  EXPECT_LE(fps->MinFPS, 60);
  EXPECT_EQ(fps->AvgFPS, fps->MinFPS);  // every reading the same
}

TEST_F(DiagnosticsTest, PausedFramesMakeNoReading) {
  GameObject* go = GameObject::Create("FPS");
  go->AddComponent<Text>();
  auto* fps = go->AddComponent<FPSDisplay>();
  Frames(40, 1.0 / 60);
  Time::timeScale = 0;
  Frames(60, 1.0 / 60);
  Time::timeScale = 1;
  Frames(40, 1.0 / 60);
  // A reading taken across frames of zero scaled length would divide by zero, and an infinite or
  // NaN rate would show up here.
  EXPECT_TRUE(std::isfinite(fps->currentFPS));
  EXPECT_NEAR(fps->currentFPS, 60, 0.5);
}

TEST(FPSDisplayLabelTest, PlayTimeText) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Fractions of a second are dropped (75.9 s is 1 min 15 s), and minutes run past 59 without
  // turning into hours (6000 s is 100:00).
  for (const Case c : {Case{0, "Play Time: 00:00"}, Case{75.9f, "Play Time: 01:15"}, Case{605, "Play Time: 10:05"},
                       Case{6000, "Play Time: 100:00"}})
    EXPECT_EQ(FPSDisplay::PlayTimeLabel(c.seconds), c.text);
}

// Reports whatever byte counts the test sets, so memory use can change between samples.
class FakeMemory : public MemoryInfoService {
 public:
  int64_t allocated = 0, reserved = 0;
  int systemMemorySizeMB() override { return 4096; }
  int64_t totalAllocatedBytes() override { return allocated; }
  int64_t totalReservedBytes() override { return reserved; }
};

TEST_F(DiagnosticsTest, MemoryFiguresEveryTwoSecondsHalvesToEven) {
  auto fake = std::make_unique<FakeMemory>();
  // The raw pointer is taken before ownership moves to Platform, and it stays usable until the
  // services are reset in TearDown.
  FakeMemory* mem = fake.get();
  mem->allocated = 1572864;  // 1.5 MB
  mem->reserved = 2621440;   // 2.5 MB
  Platform::SetMemoryInfo(std::move(fake));
  GameObject* go = GameObject::Create("Memory");
  auto* label = go->AddComponent<Text>();
  go->AddComponent<MemoryProfilerDisplay>();
  Frames(2, 0.25);
  // 1.5 goes up to 2 and 2.5 goes down to 2, both to the even neighbour; rounding halves up would
  // show 3 for the second.
  EXPECT_EQ(label->text, "Allocated: 2MBs \nReserved: 2MBs");
  mem->allocated = 10 * 1048576;
  Frames(4, 0.25);  // 1.5 s in: no new sample yet
  EXPECT_EQ(label->text, "Allocated: 2MBs \nReserved: 2MBs");
  // Nine frames of 0.25 s make 2.25 s, just past the two-second mark.
  Frames(3, 0.25);
  EXPECT_EQ(label->text, "Allocated: 10MBs \nReserved: 2MBs");
}

TEST_F(DiagnosticsTest, WarningThresholdsActOnceAndReportingStopsAfterFifty) {
  GameObject::Create("Tracker")->AddComponent<VantorelMonetization::EventsTracking::EventsTracker>();
  auto* alert = GameObject::Create("MemoryAlert")->AddComponent<MemoryAlert>();
  alert->_disableApplovin = true;
  alert->_disableVFX = true;
  std::vector<int> blockedAt;
  alert->OnNetworkBlocked.Add([&](AdSdkType sdk) {
    EXPECT_EQ(sdk, AdSdkType::Applovin);
    // The count is read inside the callback, so the recorded 5 shows that it is raised before the
    // event goes out.
    blockedAt.push_back(alert->_count);
  });
  int vfx = 0;
  alert->OnDisableVFX.Add([&] { ++vfx; });
  Frames(1);
  ClearEvents();
  // The unload counter is compared by difference, so earlier unloads do not matter.
  const int unloadsBefore = Resources::unloadCount();
  // One warning more than the 50 that are reported, to tell the end of reporting from the end of
  // releasing memory.
  for (int i = 0; i < 51; ++i) {
    Platform::lowMemory().Invoke();
    Frames(1);
  }
  EXPECT_EQ(blockedAt, std::vector<int>{5});
  EXPECT_EQ(vfx, 1);
  EXPECT_TRUE(alert->disabledVFX);
  // Its switch was not turned on above, so passing the thresholds leaves it alone.
  EXPECT_FALSE(alert->disabledEnviroments);
  int reported = 0;
  for (const auto& e : Events())
    if (e["name"] == "LowMemoryDetected") {
      ++reported;
      EXPECT_EQ(e["params"]["count"], reported);
      EXPECT_TRUE(e["params"]["allocatedRam"].is_number_float());
    }
  EXPECT_EQ(reported, 50);
  EXPECT_EQ(Resources::unloadCount() - unloadsBefore, 51);  // the 51st still frees memory
}

TEST_F(DiagnosticsTest, OneAlertPerRunSurvivingLoads) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* go = GameObject::Create("MemoryAlert");
  go->transform()->SetParent(parent->transform());
  auto* first = go->AddComponent<MemoryAlert>();
  // Adding the component detaches the object from its parent at once, so it does not go down with
  // the parent.
  EXPECT_EQ(go->transform()->parent(), nullptr);
  // A Ref turns false once its object is destroyed, where a raw pointer would dangle after the
  // frame below.
  Ref<GameObject> dup = GameObject::Create("Second");
  dup->AddComponent<MemoryAlert>();
  Frames(1);
  EXPECT_FALSE(dup);
  EXPECT_EQ(MemoryAlert::Instance.get(), first);
}

}  // namespace
