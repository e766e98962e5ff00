// The AppLovin adapter: the custom MREC point, banner bookkeeping with the collapsible AdMob
// banner, and the app-open hand-over that crosses to AdMob at most once.
#include "game/monetization/ads/ads_test_support.h"

namespace ads_test {
namespace {

// Pure arithmetic, so it needs no fixture. Here a = 2.625 * (1920 - 1800) * 0.25 = 78.75.
TEST(AppLovinMrecPoint, ComesFromTheScreenFractionsDensityAndSafeArea) {
  const float W = 1080, H = 1920, d = 2.625f, S = 1800;
  const float a = d * (H - S) * 0.25f;
  const Vector2 top = AdNetworkAppLovin::CustomMrecPoint(0.5f, 0, W, H, d, S);
  EXPECT_FLOAT_EQ(top.y, -a);
  // 540 / 2.625 is about 205.7, and taking off 75 gives about 130.7.
  EXPECT_FLOAT_EQ(top.x, 0.5f * W / d - 75);
  const Vector2 bottom = AdNetworkAppLovin::CustomMrecPoint(0.5f, 1, W, H, d, S);
  // The full-height fraction adds 250 + 731.4 + 78.75, about 1060.2. The safe-area term has gone
  // from -a at the top to +a here.
  EXPECT_FLOAT_EQ(bottom.y, 250 + H / d + a);
  const Vector2 left = AdNetworkAppLovin::CustomMrecPoint(0, 2, W, H, d, S);
  // At x = 0 the formula would give -75, but the result is held at 0. A y fraction of 2 doubles
  // the 250 and the height, while the safe-area term stays at a: about 2041.6.
  EXPECT_FLOAT_EQ(left.x, 0);
  EXPECT_FLOAT_EQ(left.y, 500 + 2 * H / d + a) << "the clamp only limits the safe-area term";
}

TEST_F(AdsTest, WithTheCollapsibleAdMobBannerNoMaxBannerExists) {
  settings->useAdmobCollapsableBanner = true;
  StartAndLoad(3);
  EXPECT_EQ(Audited("applovin", "banner", "request"), 0);
  // No MAX banner was ever created, so hiding it must do no more than log the complaint.
  applovin->HideBanner();
  EXPECT_TRUE(Logged("Banner is not visible, still trying to Hide it"));
}

TEST_F(AdsTest, MaxBannerShowsOnceAndComplainsAboutRepeats) {
  settings->showBannerOnLoad = true;
  StartAndLoad(3);
  EXPECT_TRUE(applovin->bannerShown());
  EXPECT_EQ(Audited("applovin", "banner", "show"), 1);
  applovin->ShowBanner();
  EXPECT_TRUE(Logged("Banner is already visible, still trying to show it"));
  // The first destroy removes the banner from the screen, so the second finds none and logs it.
  // BannerIsVisible stays true throughout.
  applovin->DestroyBanner();
  EXPECT_TRUE(AdsManager::BannerIsVisible) << "destroying leaves the wish to show it";
  applovin->DestroyBanner();
  EXPECT_TRUE(Logged("Banner is not visible, still trying to Destroy it"));
}

TEST_F(AdsTest, AppOpenCrossesToTheOtherNetworkAtMostOnce) {
  // Neither network can fill an app open, so whichever is asked first has to hand over and the
  // other fails too.
  SetNetworks(R"({"initSeconds": 0.1, "all": {"fill": 1, "loadSeconds": 0.2}, "app_open": {"fill": 0}})",
              R"({"initSeconds": 0.1, "all": {"fill": 1, "loadSeconds": 0.2}, "app_open": {"fill": 0}})");
  settings->appOpenSdkType = AdSdkType::Applovin;
  StartAndLoad(8);  // AdMob's own app-open retries are over by now
  logs.clear();
  applovin->ShowAppOpen();
  // One call on each side shows that the second network does not hand the request back; otherwise
  // the two would call each other without end.
  EXPECT_EQ(CountLogged("Applovin: Show App open Called"), 1);
  EXPECT_EQ(CountLogged("Admob: Show App open Called"), 1);
  EXPECT_TRUE(Logged("Applovin: App open not ready"));

  // The same check from the other side, with AdMob as the first choice. The cleared logs keep the
  // counts separate.
  settings->appOpenSdkType = AdSdkType::Admob;
  logs.clear();
  admob->ShowAppOpen();
  EXPECT_EQ(CountLogged("Admob: Show App open Called"), 1);
  EXPECT_EQ(CountLogged("Applovin: Show App open Called"), 1);
}

TEST_F(AdsTest, AppLovinRewardThenHideReportsTrueOnce) {
  // The reward is granted at 2 s and the ad closes at 4 s. The 10 s run covers both, so a second
  // answer at the close would raise the count to 2.
  SetNetworks(R"({"initSeconds": 0.1, "all": {"fill": 1, "loadSeconds": 0.2}, "rewarded": {"showSeconds": 4, "grantAfter": 2}})",
              R"({"initSeconds": 0.1, "all": {"fill": 0}})");
  settings->rewardedAdPriority = AdSdkType::Applovin;
  StartAndLoad(3);
  int calls = 0;
  bool earned = false;
  manager->PlayRewardedAd(AdCallLocation::LevelEnd, [&](bool e) {
    ++calls;
    earned = e;
  });
  Run(10);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(earned);
  EXPECT_EQ(Audited("applovin", "rewarded", "request"), 2) << "the next rewarded ad is loaded after the close";
}

}  // namespace
}  // namespace ads_test
