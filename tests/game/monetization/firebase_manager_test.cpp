// Firebase's start on the desktop services, and a tracker that delivers to them end to end.
#include <gtest/gtest.h>

#include "game/events_test_support.h"
#include "game/monetization/VL_Extensions.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/ads/config/AdsSetting.h"
#include "game/monetization/events/EventsTracker.h"
#include "platform/services/Platform.h"
#include "platform/sim/analytics/AnalyticsServices.h"
#include "platform/sim/analytics/SimAnalyticsConfig.h"

using namespace VantorelMonetization;
using AdsManagement::FirebaseManager;
using EventsTracking::EventsTracker;

namespace {

// Uses the desktop services in place of the fakes and judges them by the log files they write and
// the console lines they cause. The simulated delays and dependency status come from
// SimAnalyticsConfig, which each test sets before it starts a service.
class FirebaseManagerTest : public EventsLogTest {
 protected:
  void SetUp() override {
    EventsLogTest::SetUp();
    // The configuration is shared by the whole process, so the one found here is put back in
    // TearDown.
    saved_ = SimAnalyticsConfig::Current();
    AnalyticsServices::ResetServices();
    FirebaseManager::Reset();
    settings_.debugLogs = true;
    VL_Extensions::SetAdsSettings(&settings_);
    // The sink and the settings pointer both refer to members of this fixture, so TearDown has to
    // detach them before the object is destroyed.
    Debug::SetSink([this](LogType t, const std::string& l) { lines_.push_back({t, l}); }, true);
    Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::ReachableViaLocalAreaNetwork));
  }
  void TearDown() override {
    Debug::ResetSink();
    VL_Extensions::SetAdsSettings(nullptr);
    FirebaseManager::Reset();
    AnalyticsServices::ResetServices();
    SimAnalyticsConfig::SetCurrent(saved_);
    Platform::ResetServices();
    EventsLogTest::TearDown();
  }
  // Reduces a service's log to "kind:name" per line, in file order. An entry without a name ends
  // in the colon, as in "initialize:". A file that was never written gives an empty list.
  static std::vector<std::string> Lines(const std::string& service) {
    std::vector<std::string> out;
    std::ifstream in(std::filesystem::path(Application::persistentDataPath) / (service + ".jsonl"));
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      out.push_back(j["kind"].get<std::string>() + ":" + j["name"].get<std::string>());
    }
    return out;
  }
  SimAnalyticsConfig saved_;
  AdsManagement::AdsSetting settings_;
  std::vector<std::pair<LogType, std::string>> lines_;
};

TEST_F(FirebaseManagerTest, AvailableDependenciesMakeFirebaseReadyOnALaterFrame) {
  SimAnalyticsConfig c;
  // With a delay of 0.5 the flag must still be off after 20 frames and on after 35 in all, so the
  // answer is shown to arrive late and not within InitFirebase.
  c.firebase.dependencyDelay = 0.5;
  SimAnalyticsConfig::SetCurrent(c);
  FirebaseManager::InitFirebase();
  Frames(20);
  EXPECT_FALSE(FirebaseManager::IsInitialized);
  Frames(15);
  EXPECT_TRUE(FirebaseManager::IsInitialized);
  EXPECT_EQ(lines_, (std::vector<std::pair<LogType, std::string>>{{LogType::Log, "Enabling Firebase Analytics"}}));
  // The dependency answer has to come before collection is switched on.
  EXPECT_EQ(Lines("firebase"), (std::vector<std::string>{"dependencies:Available", "collectionEnabled:"}));
}

TEST_F(FirebaseManagerTest, UnavailableDependenciesLeaveFirebaseOffForTheRun) {
  SimAnalyticsConfig c;
  c.firebase.dependencyStatus = FirebaseDependencyStatus::UnavailableUpdateRequired;
  SimAnalyticsConfig::SetCurrent(c);
  FirebaseManager::InitFirebase();
  // Long enough for an answer to have arrived, so the flag is off because of the status and not
  // because the test looked too early.
  Frames(60);
  EXPECT_FALSE(FirebaseManager::IsInitialized);
  // The whole captured log is compared: one error with the status by name, and no line about
  // enabling analytics.
  EXPECT_EQ(lines_, (std::vector<std::pair<LogType, std::string>>{
                        {LogType::Error, "Could not resolve all Firebase dependencies: UnavailableUpdateRequired"}}));
}

TEST_F(FirebaseManagerTest, ATrackerOnTheDesktopServicesDeliversOnceTheyAreReady) {
  SimAnalyticsConfig c;
  // ByteBrew gets the longer delay, so the tracker's start is held up by ByteBrew after Firebase
  // has become ready.
  c.byteBrew.initDelay = 1.0;
  c.firebase.dependencyDelay = 0.5;
  SimAnalyticsConfig::SetCurrent(c);
  auto* t = GameObject::Create("Tracker")->AddComponent<EventsTracker>();
  t->SetSettings(static_cast<EventsTracker::SDKType>(3), false, false, false);
  Frames(1);  // the tracker's start starts ByteBrew
  FirebaseManager::InitFirebase();
  // Sent while both delays are still running. Its name is missing from both lists below, so it was
  // neither delivered nor kept for later.
  t->TrackEvent("tooEarly");
  // Covers the longer of the two delays and the setting of the user properties, which must all
  // stand in the logs before levelStart.
  Frames(90);
  t->TrackEvent("levelStart");
  EXPECT_EQ(Lines("bytebrew"), (std::vector<std::string>{"initialize:", "userAttribute:InstallDate",
                                                         "userAttribute:Network", "userAttribute:Sessions",
                                                         "customEvent:levelStart"}));
  EXPECT_EQ(Lines("firebase"),
            (std::vector<std::string>{"dependencies:Available", "collectionEnabled:", "userProperty:InstallDate",
                                      "userProperty:Network", "userProperty:Sessions", "event:levelStart"}));
}

}  // namespace
