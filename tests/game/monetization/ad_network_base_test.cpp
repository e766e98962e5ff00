// The adapter base: delay signals that chained work waits for on the main thread, once per
// adapter object and dropped with it; the revenue records each adapter starts from.
#include <gtest/gtest.h>

#include "engine/data/Reflect.h"
#include "game/monetization/ads/config/AdNetworkBase.h"
#include "game/monetization/ads/config/SignalWaits.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

using namespace VantorelMonetization::AdsManagement;

namespace {

// The smallest concrete adapter: it has no ads and only builds its records. `network` is read
// inside Initialize, so a test that wants another network must set it first. The using declaration
// makes AfterSignal callable from the tests.
class FakeAdapter : public AdNetworkBase {
 public:
  void Initialize() override { CreateRevenueRecords(network); }
  bool HasInterstitial(bool) override { return false; }
  bool HasRewarded(bool) override { return false; }
  using AdNetworkBase::AfterSignal;
  AdSdkType network = AdSdkType::Admob;
};

class AdNetworkBaseTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::UseMemory();
  }
  void TearDown() override {
    PlayerPrefs::UseMemory();
    EngineTest::TearDown();
  }
  FakeAdapter* MakeAdapter() {
    auto* go = GameObject::Create("ads");
    return go->AddComponent<FakeAdapter>();
  }
  // A coarse step keeps the frame counts small: the 1.5 s analytics delay is about 15 frames and
  // the 0.5 s reward delay about 5.
  static constexpr double kDt = 0.1;
};

TEST_F(AdNetworkBaseTest, ChainedWorkRunsTheFrameAfterTheSignalAndNeverEarlier) {
  // Starting away from zero shows that the delays run from the adapter's creation and not from the
  // start of the clock.
  Frames(3, kDt);  // the adapter is made at 0.3 s of real time
  FakeAdapter* a = MakeAdapter();
  std::vector<double> analytics, rewards;
  // The callback stores the clock instead of a flag, so one vector shows both how often the work
  // ran and when.
  a->AfterSignal(a->AnalyticsEventThread, [&] { analytics.push_back(Time::realtimeSinceStartupAsDouble); });
  a->AfterSignal(a->RewardThread, [&] { rewards.push_back(Time::realtimeSinceStartupAsDouble); });
  // Thirty frames are 3 s, well past both delays, so a callback that repeated would show up in the
  // sizes below.
  for (int i = 0; i < 30; ++i) World::Frame(kDt);
  ASSERT_EQ(analytics.size(), 1u);
  ASSERT_EQ(rewards.size(), 1u);
  // Adding 0.1 repeatedly is inexact in binary, hence the 1e-9 slack. The analytics work must run
  // between 1.8 s and 2.0 s: up to one frame until the signal is seen as complete, and one more
  // until the work runs.
  EXPECT_GE(analytics[0], 0.3 + 1.5 - 1e-9);
  EXPECT_LE(analytics[0], 0.3 + 1.5 + 2 * kDt + 1e-9);
  EXPECT_GE(rewards[0], 0.3 + 0.5 - 1e-9);
  EXPECT_LE(rewards[0], 0.3 + 0.5 + 2 * kDt + 1e-9);
  EXPECT_EQ(a->AnalyticsEventThread.Result(), 0);
}

TEST_F(AdNetworkBaseTest, WorkQueuedLongAfterTheSignalRunsAtTheNextFrameNotAtOnce) {
  FakeAdapter* a = MakeAdapter();
  // Forty frames are 4 s, so the 1.5 s signal is long complete before any work is queued on it.
  Frames(40, kDt);
  ASSERT_TRUE(a->AnalyticsEventThread.IsCompleted());
  int runs = 0;
  a->AfterSignal(a->AnalyticsEventThread, [&] { ++runs; });
  // A completed signal does not make AfterSignal call back from inside itself, so callers can rely
  // on the rest of their own code running first.
  EXPECT_EQ(runs, 0);
  World::Frame(kDt);
  EXPECT_EQ(runs, 1);
  Frames(5, kDt);
  EXPECT_EQ(runs, 1);  // once
  // An empty queue shows that the finished wait was removed, not merely skipped on later frames.
  EXPECT_EQ(SignalWaits::Pending(), 0);
}

TEST_F(AdNetworkBaseTest, EachAdapterHasItsOwnSignalsFromItsOwnCreation) {
  FakeAdapter* first = MakeAdapter();
  Frames(10, kDt);
  FakeAdapter* second = MakeAdapter();
  Frames(6, kDt);  // 1.6 s after the first, 0.6 s after the second
  // The signals belong to the adapter object. At 1.6 s the first is past its 1.5 s delay; at 0.6 s
  // the second is past the 0.5 s reward delay but not the analytics one.
  EXPECT_TRUE(first->AnalyticsEventThread.IsCompleted());
  EXPECT_FALSE(second->AnalyticsEventThread.IsCompleted());
  EXPECT_TRUE(second->RewardThread.IsCompleted());
}

TEST_F(AdNetworkBaseTest, WorkIsDroppedWhenTheAdapterIsDestroyed) {
  FakeAdapter* a = MakeAdapter();
  int runs = 0;
  a->AfterSignal(a->RewardThread, [&] { ++runs; });
  // One frame is 0.1 s, less than the 0.5 s delay, so the work is still waiting when its adapter
  // is destroyed.
  World::Frame(kDt);
  Object::Destroy(a->gameObject());
  // Two more seconds take the clock well past the moment when the work would have run.
  Frames(20, kDt);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(SignalWaits::Pending(), 0);
}

TEST_F(AdNetworkBaseTest, RevenueRecordsStartWithTheNetworksValuesAndResetTheSharedTypeCounts) {
  // Both values must be stored before Initialize, which copies them into the records as "level"
  // and "currencyBalanceCash".
  PlayerPrefs::SetInt("Level", 7);
  PlayerPrefs::SetInt("Coins", 250);
  FakeAdapter* admob = MakeAdapter();
  admob->Initialize();
  ASSERT_EQ(admob->Parameters.size(), 6u);
  const char* admobNames[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(admob->Parameters[i].name, admobNames[i]);
  EXPECT_EQ(std::get<std::string>(admob->Parameters[0].value), "Admob");
  // The name is spelled with a space for Firebase and with an underscore in the dictionary below;
  // the two must not be merged.
  EXPECT_EQ(std::get<std::string>(admob->Parameters[1].value), "Simple Admob");
  EXPECT_EQ(std::get<double>(admob->Parameters[4].value), 0.0);
  EXPECT_EQ(std::get<std::string>(admob->Parameters[5].value), "USD");
  EXPECT_EQ(admob->_AdjustAdRevenue.source, "admob_sdk");
  const char* keys[] = {"level", "currencyBalanceCash", "playtime", "revenue", "network",
                        "location", "adCount", "adTypeCount", "type"};
  size_t k = 0;
  // Compares order as well as names: iteration has to give the keys in the sequence listed above.
  for (const auto& [key, value] : admob->perameterDictionary) EXPECT_EQ(key, keys[k++]);
  EXPECT_EQ(k, 9u);
  EXPECT_EQ(std::get<std::int32_t>(*admob->perameterDictionary.Find("level")), 7);
  EXPECT_EQ(std::get<std::int32_t>(*admob->perameterDictionary.Find("currencyBalanceCash")), 250);
  EXPECT_EQ(std::get<std::string>(*admob->perameterDictionary.Find("network")), "Simple_Admob");

  // The per-type counts are static and shared by the adapters. A planted 4 makes the reset by the
  // second Initialize visible.
  AdNetworkBase::_adCountsPerType[2] = 4;
  FakeAdapter* max = MakeAdapter();
  max->network = AdSdkType::Applovin;
  max->Initialize();
  EXPECT_EQ(std::get<std::string>(max->Parameters[0].value), "AppLovin");
  EXPECT_EQ(std::get<std::string>(max->Parameters[1].value), "default");
  EXPECT_EQ(max->_AdjustAdRevenue.source, "applovin_max_sdk");
  EXPECT_EQ(std::get<std::string>(*max->perameterDictionary.Find("network")), "Applovin");
  ASSERT_EQ(AdNetworkBase::_adCountsPerType.size(), 9u);
  EXPECT_EQ(AdNetworkBase::_adCountsPerType[2], 0);  // the second adapter resets the counts
}

TEST_F(AdNetworkBaseTest, ReportLocationOfTheTypesWithoutARememberedPlace) {
  using VantorelMonetization::EventsTracking::AdCallLocation;
  std::vector<AdType> asked;
  // The stub notes which type it is asked for, which shows the redirection: the collapsable and
  // tab banners are looked up as Banner, and Undefined is answered without a lookup.
  AdNetworkBase::SetCallLocationLookup([&](AdType t) {
    asked.push_back(t);
    return t == AdType::Banner ? AdCallLocation::Banner : AdCallLocation::LevelEnd;
  });
  EXPECT_EQ(AdNetworkBase::ReportLocation(AdType::Interstitial), AdCallLocation::LevelEnd);
  EXPECT_EQ(AdNetworkBase::ReportLocation(AdType::CollapsableBanner), AdCallLocation::Banner);
  EXPECT_EQ(AdNetworkBase::ReportLocation(AdType::TabBanner), AdCallLocation::Banner);
  EXPECT_EQ(AdNetworkBase::ReportLocation(AdType::Undefined), AdCallLocation::None);
  // The lookup is never asked for a type it would reject.
  EXPECT_EQ(asked, (std::vector<AdType>{AdType::Interstitial, AdType::Banner, AdType::Banner}));
  // The lookup is static and holds a reference to the local `asked`, so it must be cleared before
  // this test returns. With no lookup set, even Rewarded reports None.
  AdNetworkBase::SetCallLocationLookup({});
  EXPECT_EQ(AdNetworkBase::ReportLocation(AdType::Rewarded), AdCallLocation::None);
}

}  // namespace
