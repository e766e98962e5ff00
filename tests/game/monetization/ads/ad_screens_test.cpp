// The ad-driven screens: the splash fill and its fast fill, the MREC loading screen of later
// loads, the rewarded button's loading icon and the developer's panel.
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/monetization/ads/ads_test_support.h"
#include "game/monetization/screens/AdTesting.h"
#include "game/monetization/screens/LoadingFill.h"
#include "game/monetization/screens/MrecLoadingScreen.h"
#include "game/monetization/screens/RewardedAdButton.h"

namespace ads_test {
namespace {

// Seconds until a fill starting at `from` reaches `to` with the default tuning.
double FillTime(float from, float to, bool fast, double dt = 1.0 / 600.0) {
  // Replays the fill rule without a screen, feeding the result of one step into the next because
  // the rate depends on how full the bar is. At 600 steps a second the overshoot is at most one
  // step, about 0.0017 s, well within the tolerances used below. A `from` at or above `to` gives
  // 0.
  float fill = from;
  double t = 0;
  while (fill < to) {
    fill += LoadingFillStep(static_cast<float>(dt), 7, 0.7f, fill, fast);
    t += dt;
  }
  return t;
}

TEST(LoadingFillRule, DefaultsFillInAboutSixAndAHalfSecondsAndTheFastFillIsFifteenTimesQuicker) {
  // The first 0.7 takes 2.45 s, about 0.286 a second. The remaining 0.3 takes 4.2 s, about 0.071 a
  // second, which is a quarter of that rate. Together they make 6.65 s.
  EXPECT_NEAR(FillTime(0, 0.7f, false), 2.45, 0.01);
  EXPECT_NEAR(FillTime(0.7f, 1, false), 4.2, 0.01);
  EXPECT_NEAR(FillTime(0, 1, false), 6.65, 0.02);
  // This stretch crosses the change of rate at 0.7: 0.2 at the quicker rate takes 0.7 s and 0.225
  // at the slower one 3.15 s, 3.85 s in all. The fast fill needs about 0.26 s.
  const double slow = FillTime(0.5f, 0.925f, false);
  const double fast = FillTime(0.5f, 0.925f, true);
  EXPECT_NEAR(slow / fast, 15, 0.3);
  EXPECT_NEAR(FillTime(0.925f, 1, true), FillTime(0.925f, 1, false), 0.01) << "the last stretch at the slow rate";
}

class AdScreensTest : public AdsTest {
 protected:
  RectTransform* Fill(GameObject* parent) {
    GameObject* go = GameObject::Create("Fill");
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    // The bar starts 400 units to the left and reaches x 0 when full, so its position is -400
    // times the part still to fill.
    rt->SetAnchoredPosition({-400, 0});
    return rt;
  }
};

TEST_F(AdScreensTest, SplashSlidesItsBarAndEndsOnceWithItsCallbacks) {
  GameObject* go = GameObject::Create("Splash");
  // The object stays inactive until the bar and the callback are set, so that the screen finds
  // both when it starts.
  go->SetActive(false);
  auto* splash = go->AddComponent<SplashScreenManager>();
  // The screen destroys itself when it ends. This handle turns false at that point, whereas the
  // raw pointer would dangle and must not be used after the last Run.
  const Ref<SplashScreenManager> alive = splash;
  splash->loadingFillRT = Fill(go);
  int ended = 0;
  splash->onSplashScreenEnded.Add([&] { ++ended; });
  go->SetActive(true);
  Run(2.45);
  EXPECT_TRUE(SplashScreenManager::isLoading);
  EXPECT_NEAR(splash->lastFill(), 0.7f, 0.02f);
  // At 0.7 full, 0.3 of the way is left: x is -120. The tolerance of 8 is the 0.02 allowed for the
  // fill, times 400.
  EXPECT_NEAR(splash->loadingFillRT->anchoredPosition().x, -400 * 0.3f, 8);
  // This brings the clock to 6.55 s, just short of the 6.65 s a full fill takes; the 0.3 s that
  // follow carry it past the end.
  Run(4.1);
  EXPECT_EQ(ended, 0);
  Run(0.3);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(SplashScreenManager::isLoading);
  EXPECT_FALSE(alive) << "the screen goes when it ends";
  SplashScreenManager::FillImmediately();  // nothing live: nothing happens
}

TEST_F(AdScreensTest, FillImmediatelyAtHalfwayFinishesSoon) {
  auto* splash = GameObject::Create("Splash")->AddComponent<SplashScreenManager>();
  ASSERT_TRUE(RunUntil([&] { return splash->lastFill() >= 0.5f; }));
  SplashScreenManager::FillImmediately();
  // At fifteen times the rate, 0.5 to 0.925 takes about 0.26 s, so 0.3 s is enough.
  Run(0.3);  // about 3.85 s at the normal rate
  EXPECT_GE(splash->lastFill(), 0.925f);
  EXPECT_TRUE(SplashScreenManager::isLoading) << "the last stretch goes at the normal slow rate";
  // The last 0.075 at about 0.071 a second takes some 1.05 s, which 1.2 s covers.
  Run(1.2);
  EXPECT_FALSE(SplashScreenManager::isLoading);
}

TEST_F(AdScreensTest, ASplashMadeAfterTheStartEndsAtOnceWithoutItsCallbacks) {
  Run(3.5);
  auto* splash = GameObject::Create("Splash")->AddComponent<SplashScreenManager>();
  int ended = 0;
  // The callback is added before the first frame, so a count of 0 means it was skipped and not
  // that it was added too late.
  splash->onSplashScreenEnded.Add([&] { ++ended; });
  World::Frame(kDt);
  EXPECT_FALSE(SplashScreenManager::isLoading);
  EXPECT_EQ(ended, 0);
}

TEST_F(AdScreensTest, MrecLoadingScreenTwoSecondsAfterStartEndsAtOnce) {
  StartAndLoad(2);
  GameObject* go = GameObject::Create("Loading");
  go->SetActive(false);
  auto* screen = go->AddComponent<MrecLoadingScreen>();
  // The MREC is asked for, so its absence below is due to the early end of the screen and not to
  // this setting.
  screen->showMrec = true;
  int ended = 0;
  screen->onLoadingScreenEnded.Add([&] { ++ended; });
  go->SetActive(true);
  World::Frame(kDt);
  EXPECT_FALSE(MrecLoadingScreen::isLoading);
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(AdsManager::MrecIsVisible);
}

TEST_F(AdScreensTest, MrecLoadingScreenOfALaterLoadShowsAnMrecWhileItFills) {
  StartAndLoad(4);
  GameObject* go = GameObject::Create("Loading");
  go->SetActive(false);
  auto* screen = go->AddComponent<MrecLoadingScreen>();
  screen->showMrec = true;
  int ended = 0;
  screen->onLoadingScreenEnded.Add([&] { ++ended; });
  go->SetActive(true);
  // One second in, the bar is still filling and the MREC must be up, with the loading screen
  // remembered as its place.
  Run(1);
  EXPECT_TRUE(screen->mrecShown());
  EXPECT_TRUE(AdsManager::MrecIsVisible);
  EXPECT_EQ(manager->GetLastCallLocation(AdType::Mrec), AdCallLocation::LoadingScreen);
  // Eight seconds in all see the fill through to its end. The callback runs once and the screen
  // takes its MREC down with it.
  Run(7);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(AdsManager::MrecIsVisible);
}

TEST_F(AdScreensTest, RewardedButtonSpinsAfterATapUntilAnAdIsReady) {
  Sprite* adIcon = Sprite::Create("ad_icon", nullptr);
  settings->adLoadingIcon = Sprite::Create("loading_icon", nullptr);
  // The network is cut before the manager is made, so no ad can be ready when the button is
  // tapped.
  Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::NotReachable));
  MakeManager();
  GameObject* go = GameObject::Create("RewardButton");
  go->SetActive(false);
  go->AddComponent<RectTransform>();
  go->AddComponent<Image>();
  auto* button = go->AddComponent<Button>();
  GameObject* iconGo = GameObject::Create("Icon");
  iconGo->transform()->SetParent(go->transform(), false);
  iconGo->AddComponent<RectTransform>();
  auto* icon = iconGo->AddComponent<Image>();
  icon->sprite = adIcon;
  auto* decoration = go->AddComponent<RewardedAdButton>();
  decoration->adIconImage = icon;
  decoration->recheckingTime = 0.5f;
  decoration->loadingIconColor = Color(1, 0, 0, 1);
  go->SetActive(true);
  // Half a second covers one recheck interval; being offline alone must not bring up the loading
  // icon.
  Run(0.5);
  EXPECT_EQ(icon->sprite, adIcon) << "no spinner before the first tap";
  button->Press();
  Run(0.2);
  EXPECT_EQ(icon->sprite, settings->adLoadingIcon) << "offline: the loading icon";
  const float before = iconGo->transform()->localEulerAngles().z;
  Run(0.2);
  EXPECT_NE(iconGo->transform()->localEulerAngles().z, before) << "and it turns";
  // Restoring the network lets an ad load. RunUntil waits for it with a limit of 15, since the
  // moment depends on the load and on the recheck interval.
  Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::ReachableViaLocalAreaNetwork));
  ASSERT_TRUE(RunUntil([&] { return decoration->adAvailable(); }, 15));
  EXPECT_EQ(icon->sprite, adIcon);
  EXPECT_NEAR(iconGo->transform()->localEulerAngles().z, 0, 1e-3) << "upright again";
}

TEST_F(AdScreensTest, DeveloperPanelButtonsReachTheAdsManager) {
  StartAndLoad(25);
  auto* panel = GameObject::Create("AdTesting")->AddComponent<AdTesting>();
  panel->Open();
  ASSERT_TRUE(panel->isOpen());
  panel->ShowInterstitial();
  // Time has to pass after each request before its outcome can be checked: here the interstitial
  // being shown, and below the toast that follows a completed rewarded ad.
  Run(6);
  EXPECT_EQ(Shows("interstitial"), 1);
  panel->ShowRewarded();
  Run(8);
  // Stops the test before back() would be called on an empty list.
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), "Rewarded Ad Completed");
  // The button changes the shared settings object itself, so the new priority can be read there at
  // once, without running a frame.
  panel->SwitchToAdmob();
  EXPECT_EQ(settings->rewardedAdPriority, AdSdkType::Admob);
  EXPECT_TRUE(Logged("Switching to Admob"));
  panel->Close();
  EXPECT_FALSE(panel->isOpen());
}

}  // namespace
}  // namespace ads_test
