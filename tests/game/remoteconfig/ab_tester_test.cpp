// The two remote A/B values: waiting for the service, the first values fixed per install, the
// gap without the manager's minimum, a value that is not a number, and a new scene's threshold.
#include "game/remoteconfig/ABTester.h"

#include <map>

#include "game/addons/PrefsKeys.h"
#include "game/managers/LevelManager.h"
#include "game/monetization/analytics_fakes.h"
#include "game/monetization/ads/ads_test_support.h"

namespace ads_test {
namespace {

namespace Keys = AddOns::PrefsKeys;

// Stands in for the remote configuration service so that tests decide both its values and the
// moment it reports. The tester registers a callback once the service is ready; CallBack then
// makes it read the two keys, apply them to the LevelManager and the ads manager, and store them
// in PlayerPrefs. A stored value takes precedence over the remote one from then on. The service
// must therefore be ready, and some time must have run, before a test calls back.
struct RemoteByteBrew : FakeByteBrew {
  std::map<std::string, std::string> remote;
  // A key missing from the map yields the caller's fallback, so an empty map means a service with
  // no remote values.
  std::string GetRemoteConfigForKey(const std::string& key, const std::string& fallback) override {
    auto it = remote.find(key);
    return it == remote.end() ? fallback : it->second;
  }
  // Callbacks stay registered, so a test can call this repeatedly to act out later reports. With
  // none registered it does nothing.
  void CallBack() {
    for (auto& cb : remoteCallbacks) cb();
  }
};

class ABTesterTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    auto fake = std::make_unique<RemoteByteBrew>();
    // The raw pointer is taken before ownership moves to AnalyticsServices; it is valid only as
    // long as the fake stays installed there.
    byteBrew = fake.get();
    AnalyticsServices::SetByteBrew(std::move(fake));
    // Ready from the start, so only the test about waiting has to clear the flag.
    byteBrew->initialized = byteBrew->finished = true;
  }
  LevelManager* MakeLevels(int authored) {
    auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    levels->adIntroduction = authored;
    return levels;
  }
  ABTester* MakeTester() { return GameObject::Create("ABTester")->AddComponent<ABTester>(); }
  RemoteByteBrew* byteBrew = nullptr;
};

TEST_F(ABTesterTest, FirstRunWithoutRemoteValuesStoresOneAndTwenty) {
  // Set before MakeManager, which reads the gap at creation. Both 30 and the authored 3 differ
  // from the expected 20 and 1, so the defaults can be seen to take effect.
  settings->interstitialGap = 30;
  MakeManager();
  LevelManager* levels = MakeLevels(3);
  MakeTester();
  Run(0.1);
  ASSERT_EQ(byteBrew->remoteCallbacks.size(), 1u);
  byteBrew->CallBack();
  EXPECT_EQ(levels->adIntroduction, 1);
  EXPECT_EQ(manager->AdsGapTime(), 20);
  EXPECT_FLOAT_EQ(manager->adGapTimer, 20);
  // The -1 fallback tells a value that was never stored from one that was.
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::ABTestAdsIntroduction, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::ABTestAdsInterval, -1), 20);
}

TEST_F(ABTesterTest, StoredValuesWinOverLaterRemoteChanges) {
  PlayerPrefs::SetInt(Keys::ABTestAdsIntroduction, 4);
  PlayerPrefs::SetInt(Keys::ABTestAdsInterval, 30);
  // Both remote values differ from the stored 4 and 30, so using either would show.
  byteBrew->remote = {{"adsIntroduction", "2"}, {"adsInterval", "15"}};
  MakeManager();
  LevelManager* levels = MakeLevels(3);
  MakeTester();
  Run(0.1);
  byteBrew->CallBack();
  EXPECT_EQ(levels->adIntroduction, 4);
  EXPECT_EQ(manager->AdsGapTime(), 30);
}

TEST_F(ABTesterTest, RemoteIntervalOfFiveHasNoMinimum) {
  settings->interstitialGap = 5;
  MakeManager();
  EXPECT_EQ(manager->AdsGapTime(), 10);  // the manager's own minimum at creation
  byteBrew->remote = {{"adsInterval", "5"}};
  MakeTester();
  Run(0.1);
  byteBrew->CallBack();
  // The settings' gap of 5 was raised to 10 by the manager, but the same 5 arriving through the
  // tester is taken as it is.
  EXPECT_EQ(manager->AdsGapTime(), 5);
}

TEST_F(ABTesterTest, ValueThatIsNotANumberKeepsTheCurrentOneAndIsNotStored) {
  MakeManager();
  LevelManager* levels = MakeLevels(3);
  // A fraction is rejected, while spaces around a whole number are accepted.
  byteBrew->remote = {{"adsIntroduction", "2.5"}, {"adsInterval", " 25 "}};
  MakeTester();
  Run(0.1);
  byteBrew->CallBack();
  EXPECT_EQ(levels->adIntroduction, 3);
  EXPECT_FALSE(PlayerPrefs::HasKey(Keys::ABTestAdsIntroduction));
  EXPECT_EQ(manager->AdsGapTime(), 25);  // the other key is still applied
  EXPECT_EQ(CountLogged("ABTester: remote \"adsIntroduction\" is not a whole number; kept the current value"), 1);
  // Possible because the bad value was not stored; a stored one would have shut out this 6.
  byteBrew->remote["adsIntroduction"] = "6";  // a later good value still fixes the group
  byteBrew->CallBack();
  EXPECT_EQ(levels->adIntroduction, 6);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::ABTestAdsIntroduction, -1), 6);
  // Covers empty text, a sign without digits, letters, an exponent, a number beyond 32 bits and a
  // hexadecimal form. A sign followed by digits is fine, as the two checks below show.
  for (const char* bad : {"", "+", "abc", "1e3", "99999999999", "0x10"})
    EXPECT_FALSE(ABTester::ParseInt(bad).has_value()) << bad;
  EXPECT_EQ(ABTester::ParseInt("-7"), -7);
  EXPECT_EQ(ABTester::ParseInt("+7"), 7);
}

TEST_F(ABTesterTest, WaitsForTheServiceAndANewSceneUsesItsAuthoredThresholdUntilCalledBack) {
  byteBrew->finished = false;
  MakeManager();
  MakeLevels(3);
  ABTester* tester = MakeTester();
  // Long enough for more than one of the checks, a second apart, to find the service unfinished.
  Run(2.5);
  EXPECT_TRUE(byteBrew->remoteCallbacks.empty());
  byteBrew->finished = true;
  Run(1.1);  // the next check, a second of game time later
  ASSERT_EQ(byteBrew->remoteCallbacks.size(), 1u);
  byteBrew->CallBack();
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::ABTestAdsIntroduction, -1), 1);

  // The next attempt's LevelManager starts from its authored value; the tester survives.
  Object::Destroy(LevelManager::Instance->gameObject());
  // Lets the destroyed manager go before its successor is created.
  Run(0.1);
  LevelManager* next = MakeLevels(3);
  EXPECT_EQ(next->adIntroduction, 3);
  // The callback registered before the scene change reaches the new LevelManager, so the tester
  // looks up the current one instead of keeping the first.
  byteBrew->CallBack();
  EXPECT_EQ(next->adIntroduction, 1);
  EXPECT_EQ(ABTester::Singleton.get(), tester);
  // A second tester, as a reloaded scene would create, must not replace the surviving one.
  MakeTester();
  Run(0.1);
  EXPECT_EQ(ABTester::Singleton.get(), tester);
}

}  // namespace
}  // namespace ads_test
