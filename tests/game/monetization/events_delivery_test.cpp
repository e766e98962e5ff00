// Delivery of the catalogue's events to ByteBrew and Firebase: the service bits, readiness with
// nothing kept for later, parameter conversion, user properties and the start routine.
#include <gtest/gtest.h>

#include "game/events_test_support.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/monetization/analytics_fakes.h"
#include "platform/services/Platform.h"

using namespace VantorelMonetization::EventsTracking;
using VantorelMonetization::AdsManagement::FirebaseManager;

namespace {

// Runs the tracker against the fakes with a reachable network, so readiness is the only thing a
// test has to arrange. The fakes are a member, so they are installed before SetUp runs and removed
// after TearDown.
class EventsDeliveryTest : public EventsLogTest {
 protected:
  void SetUp() override {
    EventsLogTest::SetUp();
    // Firebase's readiness is a static flag that outlives a test, so it is cleared on both sides.
    FirebaseManager::Reset();
    Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::ReachableViaLocalAreaNetwork));
  }
  void TearDown() override {
    FirebaseManager::Reset();
    Platform::ResetServices();
    EventsLogTest::TearDown();
  }
  // The value 3 sets both service bits, ByteBrew's 1 and Google Analytics' 2. The tracker's own
  // start routine hasn't run yet when this returns; it needs frames.
  EventsTracker* MakeTracker(EventsTracker::SDKType type = static_cast<EventsTracker::SDKType>(3)) {
    auto* t = GameObject::Create("Tracker")->AddComponent<EventsTracker>();
    t->SetSettings(type, false, false, false);
    return t;
  }
  // The two services report readiness in different places: ByteBrew through the service object,
  // Firebase through the static flag of FirebaseManager.
  void BothReady() {
    fakes.byteBrew->initialized = true;
    FirebaseManager::IsInitialized = true;
  }
  AnalyticsFakes fakes;
};

// Each combination of the two bits is put on the same tracker in turn, which also shows that
// SetSettings takes effect at once on a running tracker.
TEST_F(EventsDeliveryTest, TheTwoBitsChooseTheServices) {
  struct Case {
    int sdkType;
    bool byteBrew, firebase;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  BothReady();
  EventsTracker* t = MakeTracker();
  for (const auto& c : cases) {
    // The fakes add up across cases, so they are emptied here; the catalogue's log is not, and the
    // total at the end counts on that.
    fakes.byteBrew->events.clear();
    fakes.firebase->events.clear();
    t->SetSettings(static_cast<EventsTracker::SDKType>(c.sdkType), false, false, false);
    EXPECT_EQ(t->LogOnByteBrew(), c.byteBrew);
    EXPECT_EQ(t->LogOnGoogleAnalytics(), c.firebase);
    t->TrackEvent("tutorialStarted");
    t->TrackTutorialStepStatus(4, TutorialStepType::LevelStart, 1);
    // The step status goes out under the name tutorialInProgress. A service whose bit is off must
    // have received neither event.
    const std::vector<std::string> both{"tutorialStarted", "tutorialInProgress"}, none;
    EXPECT_EQ(fakes.byteBrew->EventNames(), c.byteBrew ? both : none) << c.sdkType;
    EXPECT_EQ(fakes.firebase->EventNames(), c.firebase ? both : none) << c.sdkType;
    if (c.byteBrew) {
      // An event without parameters must reach the service as "no list", not as an empty list.
      EXPECT_TRUE(fakes.byteBrew->events[0].bare);
      EXPECT_FALSE(fakes.byteBrew->events[1].bare);
    }
    if (c.firebase) {
      EXPECT_TRUE(fakes.firebase->events[0].bare);
      EXPECT_EQ(fakes.firebase->events[1].params.size(), 6u);
    }
  }
  // The catalogue's own log records every event whatever the services get.
  EXPECT_EQ(EventNames().size(), 8u);
}

TEST_F(EventsDeliveryTest, AnEventBeforeFirebaseIsReadyReachesByteBrewOnlyAndIsNeverResent) {
  fakes.byteBrew->initialized = true;
  EventsTracker* t = MakeTracker();
  // Both bits are set, but only ByteBrew is ready, so readiness is judged for each service
  // separately.
  t->TrackEvent("early");
  EXPECT_EQ(fakes.byteBrew->EventNames(), std::vector<std::string>{"early"});
  EXPECT_TRUE(fakes.firebase->events.empty());
  FirebaseManager::IsInitialized = true;
  // These frames give a queue, if one were ever added, the time to deliver "early" late; the
  // Firebase check below would then find two names.
  Frames(30);
  t->TrackEvent("late");
  EXPECT_EQ(fakes.byteBrew->EventNames(), (std::vector<std::string>{"early", "late"}));
  EXPECT_EQ(fakes.firebase->EventNames(), std::vector<std::string>{"late"});
}

TEST_F(EventsDeliveryTest, NothingReadyMeansNothingSentAndNothingQueued) {
  EventsTracker* t = MakeTracker();
  t->TrackEvent("lost");
  BothReady();
  Frames(30);
  EXPECT_TRUE(fakes.byteBrew->events.empty());
  EXPECT_TRUE(fakes.firebase->events.empty());
  // The event still stands in the catalogue's own log, which doesn't wait for a service.
  EXPECT_EQ(EventNames(), std::vector<std::string>{"lost"});
}

TEST_F(EventsDeliveryTest, ParametersKeepTheirOrderAndKinds) {
  EventParameters p;
  // One value of each kind: whole number, fraction, text and empty text. The empty text must stay
  // a parameter of its own and not be dropped.
  p.Add("level", 3).Add("revenue", 0.5).Add("network", "Applovin").Add("empty", "");
  const auto converted = EventsTracker::ConvertToFirebaseParameters(p);
  ASSERT_EQ(converted.size(), 4u);
  EXPECT_EQ(converted[0].name, "level");
  // std::get throws if the variant holds another type, so this line checks the kind as well as the
  // value: 3 must be a 64-bit integer, not a double.
  EXPECT_EQ(std::get<std::int64_t>(converted[0].value), 3);
  EXPECT_EQ(converted[1].name, "revenue");
  EXPECT_EQ(std::get<double>(converted[1].value), 0.5);
  EXPECT_EQ(std::get<std::string>(converted[2].value), "Applovin");
  EXPECT_EQ(std::get<std::string>(converted[3].value), "");

  BothReady();
  EventsTracker* t = MakeTracker();
  t->TrackEvent("withParams", p);
  ASSERT_EQ(fakes.byteBrew->events.size(), 1u);
  // The same list on its way to ByteBrew, where a parameter is a pair of name and value.
  const auto& b = fakes.byteBrew->events[0].params;
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0].first, "level");
  EXPECT_EQ(std::get<std::int64_t>(b[0].second), 3);
  EXPECT_EQ(std::get<double>(b[1].second), 0.5);
}

// BothReady is deliberately not called: the progression call has to go out although neither
// service reports ready.
TEST_F(EventsDeliveryTest, ProgressionGoesOutWithoutReadinessChecks) {
  PlayerPrefs::SetInt("Level", 6);
  EventsTracker* t = MakeTracker();
  t->TrackLevelProgressionStatus(LevelProgStatusType::Win, 2, "none", "none", "main");
  ASSERT_EQ(fakes.byteBrew->progressions.size(), 1u);
  // The order is type, environment, stage, level. Stage "2" is the argument of the call, while
  // level "6" comes from the stored "Level" preference; a Win is reported as Completed.
  EXPECT_EQ(fakes.byteBrew->progressions[0], (std::vector<std::string>{"Completed", "main", "2", "6"}));
  ASSERT_EQ(fakes.firebase->EventNames(), std::vector<std::string>{"levelProgression"});
  EXPECT_EQ(std::get<std::string>(*fakes.firebase->Param(0, "ProgType")), "Completed");
  EXPECT_EQ(std::get<std::string>(*fakes.firebase->Param(0, "LevelNumber")), "6");
  // levelWin itself waited for readiness.
  EXPECT_TRUE(fakes.byteBrew->events.empty());

  // Skipping the readiness check doesn't skip the service choice: with no bits set both counts
  // stay at 1.
  t->SetSettings(EventsTracker::SDKType::None, false, false, false);
  t->TrackLevelProgressionStatus(LevelProgStatusType::Failed, 2, "none", "none", "main");
  EXPECT_EQ(fakes.byteBrew->progressions.size(), 1u);
  EXPECT_EQ(fakes.firebase->events.size(), 1u);
}

TEST_F(EventsDeliveryTest, AWinAtATokenLevelSendsOneAdjustEvent) {
  PlayerPrefs::SetInt("Level", 3);
  EventsTracker* t = MakeTracker();
  // Level 3 is listed twice, and the first entry wins: one event with "ccc333", none with
  // "second".
  t->SetAdjustLevelTokenDatas({{1, "aaa111"}, {3, "ccc333"}, {3, "second"}});
  t->TrackLevelProgressionStatus(LevelProgStatusType::Win, 0, "none", "none", "main");
  EXPECT_EQ(fakes.adjust->tokens, std::vector<std::string>{"ccc333"});
  // Neither call may add a token: the first is a loss at a listed level, the second a win at level
  // 2, which has no entry.
  t->TrackLevelProgressionStatus(LevelProgStatusType::Failed, 0, "none", "none", "main");
  PlayerPrefs::SetInt("Level", 2);
  t->TrackLevelProgressionStatus(LevelProgStatusType::Win, 0, "none", "none", "main");
  EXPECT_EQ(fakes.adjust->tokens, std::vector<std::string>{"ccc333"});
}

TEST_F(EventsDeliveryTest, UserPropertiesGoToTheChosenServicesWithoutReadinessChecks) {
  // The choice is switched between the two calls, so each property must turn up at one service
  // only, although neither is ready.
  EventsTracker* t = MakeTracker(EventsTracker::SDKType::ByteBrew);
  t->SetUserProperty("Network", "organic");
  t->SetSettings(EventsTracker::SDKType::GoogleAnalytics, false, false, false);
  t->SetUserProperty("Sessions", "4");
  EXPECT_EQ(fakes.byteBrew->attributes, (std::vector<std::pair<std::string, std::string>>{{"Network", "organic"}}));
  EXPECT_EQ(fakes.firebase->properties, (std::vector<std::pair<std::string, std::string>>{{"Sessions", "4"}}));
  // With no stored install source the answer is the word "undefined", not an empty string.
  EXPECT_EQ(t->InstallSource(), "undefined");
  PlayerPrefs::SetString("InstallSource", "store");
  EXPECT_EQ(t->InstallSource(), "store");
}

TEST_F(EventsDeliveryTest, TheLogSwitchesShowEventNamesButNeverTheirParameters) {
  std::vector<std::string> lines;
  // The sink writes into the local list, so it is taken out again before the test ends.
  Debug::SetSink([&](LogType, const std::string& l) { lines.push_back(l); }, true);
  EventsTracker* t = MakeTracker();
  t->AdShown(AdType::Interstitial, AdCallLocation::LevelEnd, "ca-app-pub-1/2", "Admob");
  EXPECT_TRUE(lines.empty());
  t->SetSettings(static_cast<EventsTracker::SDKType>(3), false, true, false);
  t->AdShown(AdType::Interstitial, AdCallLocation::LevelEnd, "ca-app-pub-1/2", "Admob");
  Debug::ResetSink();
  // Comparing the whole list shows that exactly one line was written, with the name alone: neither
  // the unit id nor the network appears in it.
  EXPECT_EQ(lines, std::vector<std::string>{"EventsTracker: adShown"});
}

// The three conditions are met one at a time, with frames in between, and the properties may be
// set only after the last of them.
TEST_F(EventsDeliveryTest, StartWaitsForTheNetworkFirebaseAndByteBrewThenSetsTheProperties) {
  Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::NotReachable));
  MakeTracker();
  Frames(2);
  // ByteBrew is started even while the network is unreachable; only the steps after it wait.
  EXPECT_EQ(fakes.byteBrew->initializeCalls, 1);
  Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::ReachableViaCarrierDataNetwork));
  Frames(90);
  FirebaseManager::IsInitialized = true;
  Frames(90);
  // Network and Firebase are there by now and ByteBrew is not, so nothing may have been set on
  // either service, not even on the ready one.
  EXPECT_TRUE(fakes.byteBrew->attributes.empty());
  EXPECT_TRUE(fakes.firebase->properties.empty());
  // The fake's finished flag stays false throughout, so the start routine must be content with
  // IsInitialized.
  fakes.byteBrew->initialized = true;
  Frames(40);
  ASSERT_EQ(fakes.firebase->properties.size(), 3u);
  EXPECT_EQ(fakes.firebase->properties[0].first, "InstallDate");
  // Today at midnight, in the common date-time form.
  EXPECT_NE(fakes.firebase->properties[0].second.find(" 12:00:00 AM"), std::string::npos);
  EXPECT_EQ(fakes.firebase->properties[1], (std::pair<std::string, std::string>{"Network", "undefined"}));
  EXPECT_EQ(fakes.firebase->properties[2], (std::pair<std::string, std::string>{"Sessions", "1"}));
  // Both services get the same three properties in the same order.
  EXPECT_EQ(fakes.byteBrew->attributes, fakes.firebase->properties);
  // The first start leaves this value in the preferences. The next test starts twice over the same
  // preferences and finds InstallDate missing the second time.
  EXPECT_EQ(PlayerPrefs::GetInt("FirstTime_VL_EventsTrackerRun"), 1);
}

TEST_F(EventsDeliveryTest, TheSecondStartSetsNetworkAndSessionsButNotInstallDate) {
  // Ready from the beginning, so ten frames are enough for the whole start routine.
  BothReady();
  MakeTracker();
  Frames(10);
  ASSERT_EQ(fakes.firebase->properties.size(), 3u);
  // The next start of the application: a new world, the same store.
  World::Reset();
  // The fakes live on through the world's reset, so the first start's records are removed to leave
  // only the second's.
  fakes.firebase->properties.clear();
  fakes.byteBrew->attributes.clear();
  MakeTracker();
  Frames(10);
  // The session count went from 1 to 2 because it is kept in the preferences, not in the world.
  EXPECT_EQ(fakes.firebase->properties,
            (std::vector<std::pair<std::string, std::string>>{{"Network", "undefined"}, {"Sessions", "2"}}));
  EXPECT_EQ(fakes.byteBrew->attributes, fakes.firebase->properties);
}

}  // namespace
