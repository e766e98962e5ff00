// The tracker's counters and clock, the settings-event delay and the enumerations' text forms.
#include <gtest/gtest.h>

#include "events_test_support.h"
#include "engine/scene/SceneManager.h"
#include "game/addons/PrefsKeys.h"
#include "game/monetization/events/EnumText.h"
#include "game/monetization/events/EventsTracker.h"

using namespace VantorelMonetization::EventsTracking;
namespace Keys = AddOns::PrefsKeys;

namespace {

// The tests share this way of making a tracker and of reading its session count through the log,
// so the count is checked as it is sent and not just as it is held.
class EventsCountersTest : public EventsLogTest {
 protected:
  // No frame runs here, so the play time of a new tracker stays at its starting value until the
  // test calls Frames().
  static EventsTracker* NewTracker() {
    return GameObject::Create("Tracker")->AddComponent<EventsTracker>();
  }
  // This is no plain query: it logs a level start, which writes a progression record and then the
  // levelStart event. The last line is the one that carries sessionCount. A tracker must be
  // registered as Instance before the call.
  static int LastSessionCount() {
    EventsTracker::Instance->TrackLevelProgressionStatus(LevelProgStatusType::Start, 1, "none", "none", "main");
    return Events().back()["params"]["sessionCount"].get<int>();
  }
};

TEST_F(EventsCountersTest, SessionCountGrowsOncePerRunAndSurvivesARestart) {
  // A store on disk is needed here, as the in-memory one could not show what remains after closing
  // and reopening.
  const std::string store = (dir_ / "store").string();
  ASSERT_TRUE(PlayerPrefs::Open(store));
  NewTracker();
  EXPECT_EQ(LastSessionCount(), 1);
  // At 1/60 s per frame the ticks fall near frames 1, 62, 123 and 184, so 200 frames give 4
  // seconds on the play clock although just 3.3 s have passed.
  Frames(200);  // 4 whole seconds of play
  // Pausing and resuming stays within one run, so the session count must still be 1 afterwards.
  World::SetApplicationPaused(true);
  World::SetApplicationPaused(false);
  EXPECT_EQ(LastSessionCount(), 1);

  // The process ends: the tracker goes with the world, the store is closed and reopened.
  World::Reset();
  // Closing comes after the world is reset, because the tracker writes its counters while it is
  // being destroyed and needs the store open for that.
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(store));
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::SessionCount), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::TotalPlayTime), 4);
  EventsTracker* tracker = NewTracker();
  // The new tracker adds one to the stored 1. It takes over the total of 4 seconds but starts its
  // own session at 0, since no frame has run yet.
  EXPECT_EQ(LastSessionCount(), 2);
  EXPECT_EQ(tracker->totalPlayTime(), 4);
  EXPECT_EQ(tracker->sessionPlayTime(), 0);
  World::Reset();
  PlayerPrefs::Close();
}

TEST_F(EventsCountersTest, PauseStoresTheCountersAndResumeDoesNot) {
  NewTracker();
  Frames(70);  // two ticks
  World::SetApplicationPaused(false);
  // The key is still absent after two ticks and a resume, so neither of them writes to the store;
  // the pause below is what creates it.
  EXPECT_FALSE(PlayerPrefs::HasKey(Keys::TotalPlayTime));
  World::SetApplicationPaused(true);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::TotalPlayTime), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::SessionCount), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::UserTransactionCountSoFar), 0);
}

TEST_F(EventsCountersTest, ASecondTrackerLeavesAndDoesNotOverwriteTheCounters) {
  // The 40 is a marker. The first tracker ticks once in the frames below and so holds 41 in
  // memory, and finding 40 at the end shows that removing the duplicate wrote nothing.
  PlayerPrefs::SetInt(Keys::TotalPlayTime, 40);
  EventsTracker* first = NewTracker();
  Frames(1);
  NewTracker();
  Frames(1);  // the duplicate's object is gone by now
  EXPECT_EQ(EventsTracker::Instance.get(), first);
  EXPECT_EQ(Object::FindObjectsOfType<EventsTracker>().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::TotalPlayTime), 40);
}

// The period is one second plus one frame, here 1.25 s or 5 frames, so ticks fall on frames 1, 6
// and 11. The pairs 5 and 6, and 10 and 11, check both sides of a tick. A step of 0.25 s is exact
// in binary, so the countdown reaches 0 without rounding.
TEST_F(EventsCountersTest, PlayTimeTicksAtTheFirstFrameThenEverySecondPlusAFrame) {
  struct Case {
    int frames;
    int seconds;
  };
  // Quarter-second frames: a tick, then four frames counting 1.0 down to 0, then the next tick.
  for (const Case& c : {Case{1, 1}, Case{5, 1}, Case{6, 2}, Case{10, 2}, Case{11, 3}}) {
    World::Reset();
    // The total equals the session time just because the store is empty; a total left by the
    // previous case would be added to it.
    PlayerPrefs::UseMemory();
    EventsTracker* tracker = NewTracker();
    Frames(c.frames, 0.25);
    EXPECT_EQ(tracker->sessionPlayTime(), c.seconds) << c.frames << " frames";
    EXPECT_EQ(tracker->totalPlayTime(), c.seconds) << c.frames << " frames";
  }
}

TEST_F(EventsCountersTest, SettingsChangesNeedTwoSecondsSinceTheSceneLoaded) {
  Write("scenes/menu.json", R"({"objects": []})");
  struct Case {
    int frames;  // of 0.1 s after the scene load
    bool sent;
  };
  // The limit is checked from both sides: 19 frames of 0.1 s make 1.9 s and send nothing, while 20
  // frames reach 2 s, which is enough.
  for (const Case& c : {Case{19, false}, Case{20, true}}) {
    World::Reset();
    ClearEvents();
    NewTracker();
    // These 30 frames last 0.5 s. If they counted, the 19-frame case would stand at 2.4 s and
    // wrongly send its event.
    Frames(30);  // time before the load does not count
    SceneManager::LoadSceneNow("menu");
    Frames(c.frames, 0.1);
    // Stops the test if the tracker is gone, as the next line calls through Instance.
    ASSERT_TRUE(EventsTracker::Instance) << "the tracker survives scene loads";
    EventsTracker::Instance->TrackSettingChanges(1);
    EXPECT_EQ(Events().size(), c.sent ? 1u : 0u) << Time::timeSinceLevelLoad << " s";
  }
}

// Checks that the constants of E are exactly these names in this order, numbered from 0 without
// gaps. A wrong count ends this helper alone, so the calls for the other enumerations still run.
template <class E>
void ExpectConstants(const std::vector<const char*>& names) {
  ASSERT_EQ(EnumCount<E>(), static_cast<int>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    E e = static_cast<E>(i);
    EXPECT_EQ(EnumName(e), names[i]);
    // The position in the name table and the value of the constant are checked separately, since a
    // constant given its own value would make them differ.
    EXPECT_EQ(EnumIndex(e), static_cast<int>(i));
    EXPECT_EQ(static_cast<int>(e), static_cast<int>(i));
  }
}

// Order matters beyond the names because positions are logged: LevelCompletePanelShown must stay
// at 7 to be sent as stepID 7, and Cash at 1 to be sent as currencySpentID 1. Inserting a constant
// in the middle would shift the numbers after it.
TEST(EventsEnumerations, ConstantsValuesAndTextForms) {
  ExpectConstants<AdCallLocation>({"None", "Auto", "Banner", "LoadingScreen", "AppUnpause", "Home", "Retry",
                                   "LevelEnd", "PowerUpPurchase", "ShopSkinBuy"});
  ExpectConstants<LevelProgStatusType>({"Start", "Win", "Failed", "Quit", "Retry"});
  ExpectConstants<AdsImpressionStatusType>({"Load", "Show", "Click", "Close", "Complete"});
  ExpectConstants<InteractionStatusType>({"Shown", "Clicked", "Completed"});
  ExpectConstants<TutorialStepType>({"None", "LevelStart", "InProgress", "LevelComplete", "ProgressionPanelShown",
                                     "AdRewardedShownEarlyDino", "ProgressionPanelClosed", "LevelCompletePanelShown",
                                     "AdRewardedShownMultiplier", "AdInterstitialShown", "LevelCompletePanelClosed"});
  ExpectConstants<PurchasableGameItemType>({"Undefined", "SkinPurchase", "RopePurchase", "PowerUpExample",
                                            "CashMultiplier"});
  ExpectConstants<PurchasableGameItemCategory>({"Character", "Weapon"});
  ExpectConstants<GameItemPurchaseSources>({"RewardedAd", "Cash", "Diamonds"});
  ExpectConstants<GameEarningSource>({"None", "IdleIncomeExample", "CashMultiplier"});
  ExpectConstants<AdType>({"Banner", "Mrec", "Interstitial", "Rewarded", "AppOpen", "NativeAd", "CollapsableBanner",
                           "TabBanner", "Undefined"});
  EXPECT_EQ(static_cast<int>(EventsTracker::SDKType::GoogleAnalytics), 2);
  EXPECT_EQ(EnumName(EventsTracker::SDKType::ByteBrew), "ByteBrew");

  // Just the first letter changes, so the capital inside "LevelEnd" stays in "levelEnd".
  EXPECT_EQ(FirstLetterSmall(AdCallLocation::LevelEnd), "levelEnd");
  EXPECT_EQ(FirstLetterSmall(GameItemPurchaseSources::RewardedAd), "rewardedAd");
  EXPECT_EQ(FirstLetterCapital(LevelProgStatusType::Win), "Win");
  EXPECT_EQ(FirstLetterCapital("cash"), "Cash");
  EXPECT_EQ(FirstLetterSmall(""), "");
  // The nine AdType constants end at 8, so 12 has no position and gives -1.
  EXPECT_EQ(EnumIndex(static_cast<AdType>(12)), -1);
}

}  // namespace
