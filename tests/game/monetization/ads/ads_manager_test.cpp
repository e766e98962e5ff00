// The ads manager's rules: creation, the start-up order and memory rule, interstitial pacing,
// banner and MREC exclusion, app-open gates, pause and resume.
#include "game/monetization/ads/ads_test_support.h"

#include "game/monetization/VL_Extensions.h"
#include "game/monetization/events/ArgumentOutOfRange.h"

namespace ads_test {
namespace {

using VantorelMonetization::ArgumentOutOfRangeException;
using Loc = AdCallLocation;

// The gap in use is the larger of 10 and the configured value: 5 and 9 become 10, while 12 stays.
// The timer starts at the full gap, so a fresh manager cannot show an interstitial straight away.
TEST_F(AdsTest, CreationRaisesASmallGapToTenAndKeepsALargerOne) {
  for (auto [configured, expected] : {std::pair{5, 10}, std::pair{9, 10}, std::pair{12, 12}}) {
    // Removes the previous round's manager. Otherwise the new one would count as a second manager
    // and destroy itself.
    World::Reset();
    settings->interstitialGap = configured;
    MakeManager();
    EXPECT_EQ(manager->AdsGapTime(), expected) << configured;
    EXPECT_FLOAT_EQ(manager->adGapTimer, static_cast<float>(expected));
    EXPECT_FALSE(manager->adsGapOver);
  }
}

TEST_F(AdsTest, ASecondManagerDestroysItselfAndTheFirstStays) {
  AdsManager* first = MakeManager();
  // A Ref turns false once its object is destroyed, so the result can be checked without touching
  // a dead object. MakeManager also points the fixture's manager and adapters at this second
  // object, so they must not be used after the frame.
  const Ref<AdsManager> second = MakeManager();
  World::Frame(kDt);
  EXPECT_EQ(AdsManager::Instance.get(), first);
  EXPECT_FALSE(second);
}

TEST_F(AdsTest, StartUpRestoresTheScreenSleepAndStartsBothNetworksOnABigDevice) {
  // 30 differs from NeverSleep, so the test can tell a restored value from one that was never
  // changed.
  Platform::SetSleepTimeout(30);
  MakeManager();
  World::Frame(kDt);
  EXPECT_EQ(Platform::sleepTimeout(), SleepTimeout::NeverSleep) << "kept awake while the services start";
  Run(3);
  EXPECT_EQ(Platform::sleepTimeout(), 30);
  EXPECT_TRUE(Logged("All SDKs Initialized"));
  EXPECT_TRUE(admob->isInitialized);
  EXPECT_TRUE(applovin->isInitialized);
}

TEST_F(AdsTest, StartUpWaitsForTheNetwork) {
  // While offline, start-up keeps retrying and logs each attempt, at least twice in 5 s. Once a
  // connection appears the same manager finishes by itself, and mobile data is enough.
  Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::NotReachable));
  MakeManager();
  Run(5);
  EXPECT_GE(CountLogged("No Internet Re-Running Initialization"), 2);
  EXPECT_FALSE(admob->isInitialized);
  Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::ReachableViaCarrierDataNetwork));
  Run(5);
  EXPECT_TRUE(admob->isInitialized);
}

// AppLovin starts at 2150 MB and above whatever the setting says. At 1536 MB it needs
// showMediationOn2Gb, which still works at exactly 1024 MB and no longer at 900 MB.
TEST_F(AdsTest, MemoryRuleDecidesWhetherAppLovinStarts) {
  struct Case {
    int mb;
    bool mediationOn2Gb;
    bool applovinStarts;
  } cases[] = {{4096, false, true}, {2150, false, true}, {1536, false, false}, {1536, true, true},
               {1024, true, true},  {900, true, false}};
  for (const Case& c : cases) {
    World::Reset();
    AdServices::Reset();
    SetMemoryMB(c.mb);
    // The memory rule writes its switch into the settings object, so reusing it would carry AdMob
    // priorities into the next case. It is replaced only after World::Reset, because the old
    // manager holds a plain pointer to it.
    settings = std::make_unique<AdsSetting>();
    settings->debugLogs = true;
    settings->showMediationOn2Gb = c.mediationOn2Gb;
    // At least one priority must start on AppLovin, or the switch to AdMob would have nothing
    // visible to change.
    settings->interstitialAdPriority = AdSdkType::Applovin;
    logs.clear();
    StartAndLoad();
    EXPECT_EQ(applovin->isInitialized, c.applovinStarts) << c.mb << " MB";
    const bool switched = Logged("Not Enough Memory to Initialize Applovin, switching all priorities to Admob");
    EXPECT_EQ(switched, !c.applovinStarts) << c.mb << " MB";
    if (!c.applovinStarts) {
      // All five choices must move together; one left on AppLovin would point at a network that
      // never starts.
      for (AdSdkType t : {settings->bannerAdSdkType, settings->mrecAdSdkType, settings->interstitialAdPriority,
                          settings->rewardedAdPriority, settings->appOpenSdkType})
        EXPECT_EQ(t, AdSdkType::Admob) << c.mb << " MB";
    }
  }
}

TEST_F(AdsTest, InterstitialsKeepTheirGapAfterEachClose) {
  StartAndLoad(25);  // the first gap of 20 s is over
  ASSERT_TRUE(manager->adsGapOver);
  manager->PlayInterstitialAd(Loc::LevelEnd);
  Run(6);  // the ad runs 5 s and closes
  ASSERT_EQ(Shows("interstitial"), 1);
  EXPECT_FALSE(manager->adsGapOver) << "the close restarts the gap";
  // Requests inside the 20 s after the close end silently.
  for (int i = 0; i < 6; ++i) {
    // The ad closed about 1 s before the loop, so the six requests come roughly 1, 4, 7, 10, 13
    // and 16 s after the close, all inside the 20 s gap.
    manager->PlayInterstitialAd(Loc::Retry);
    Run(3);
  }
  EXPECT_EQ(Shows("interstitial"), 1);
  // Since the close, about 1 + 18 + 3 = 22 s have passed. The refused requests did not restart the
  // gap, or this one would be refused too.
  Run(3);  // more than 20 s after the close
  manager->PlayInterstitialAd(Loc::Home);
  Run(6);
  EXPECT_EQ(Shows("interstitial"), 2);
  EXPECT_EQ(manager->GetLastCallLocation(AdType::Interstitial), Loc::Home);
}

TEST_F(AdsTest, InterstitialRefusalsSayWhy) {
  settings->blockInterstitials = true;
  // 25 s outlasts the 20 s gap, so the refusal comes from the block and not from the gap. The
  // second half waits as long for the same reason.
  StartAndLoad(25);
  manager->PlayInterstitialAd(Loc::Retry);
  EXPECT_TRUE(Logged("Interstitial is blocked"));
  World::Reset();
  // Neither network has an ad now, which leaves missing ads as the only reason to refuse.
  SetNetworks(R"({"all": {"fill": 0}, "initSeconds": 0.1})", R"({"all": {"fill": 0}, "initSeconds": 0.1})");
  settings->blockInterstitials = false;
  StartAndLoad(25);
  manager->PlayInterstitialAd(Loc::Retry);
  EXPECT_TRUE(Logged("Interstitial is not a available"));
  EXPECT_EQ(Shows("interstitial"), 0);
}

TEST_F(AdsTest, AGapTimerThatJumpsPastMinusOneNeverEnds) {
  MakeManager();
  // A timer of exactly -1 is the resting state: it does not count as a gap that has just ended.
  manager->SetAdsGapTime(-1);
  Run(1);
  EXPECT_FALSE(manager->adsGapOver);
  manager->SetAdsGapTime(1);
  // One frame of 1/3 s at ten times the speed takes the timer from 1 to about -2.33. No frame ever
  // sees it between 0 and -1, which is where the end of the gap is noticed.
  Time::timeScale = 10;
  World::Frame(1.0 / 3.0);  // 3.3 s of game time: from 1 straight past -1
  // Time scale is global, so it is set back at once; the next second then runs in normal small
  // frames and still does not end the gap.
  Time::timeScale = 1;
  Run(1);
  EXPECT_FALSE(manager->adsGapOver);
}

TEST_F(AdsTest, GapEndsWhenTheTimerPassesZero) {
  MakeManager();
  manager->SetAdsGapTime(2);
  // After 1.9 s about 0.1 s is left. The next 0.2 s takes the timer to about -0.1, just past zero
  // and still above -1, so the end is noticed.
  Run(1.9);
  EXPECT_FALSE(manager->adsGapOver);
  Run(0.2);
  EXPECT_TRUE(manager->adsGapOver);
}

TEST_F(AdsTest, AutomaticInterstitialPlaysWhenTheGapEnds) {
  settings->autoplayInterstitial = true;
  settings->interstitialGap = 10;
  MakeManager();
  // The automatic ad is switched on in the settings and on the manager itself. These fields are
  // set before the first frame, so the whole countdown sees them.
  manager->playInterstitialAdAfterThisTime = true;
  manager->invokeGapBeforeAutoInterstitialPlay = 1;
  int before = 0;
  manager->beforeAutoInterstitialPlay.Add([&] { ++before; });
  // The 10 s gap and the 1 s lead are over before 12 s. The ad lasts 5 s and is still open at the
  // end, so exactly one opening is counted.
  Run(12);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(Shows("interstitial"), 1);
  EXPECT_EQ(manager->GetLastCallLocation(AdType::Interstitial), Loc::Auto);
}

// Two states are told apart here. BannerIsVisible records that a banner is wanted, while
// bannerShown() says whether the adapter has it on screen, so under an MREC the first is true and
// the second false.
TEST_F(AdsTest, BannerAndMrecNeverShareTheScreen) {
  settings->showBannerOnLoad = true;
  StartAndLoad();
  ASSERT_TRUE(AdsManager::BannerIsVisible) << "the banner shows once it has loaded";
  manager->ShowMrec(Loc::LevelEnd);
  EXPECT_TRUE(AdsManager::MrecIsVisible);
  EXPECT_FALSE(applovin->bannerShown()) << "the MREC hides the banner";
  EXPECT_TRUE(AdsManager::BannerIsVisible) << "but remembers it should be back";
  manager->ShowBanner(Loc::Banner);
  EXPECT_TRUE(Logged("Mrec is visible Hiding Banner"));
  EXPECT_FALSE(applovin->bannerShown());
  manager->HideMrec();
  EXPECT_FALSE(AdsManager::MrecIsVisible);
  EXPECT_TRUE(applovin->bannerShown()) << "hiding the MREC brings the banner back";
}

TEST_F(AdsTest, HidingTheMrecBringsTheBannerBackOnlyWhenItWasOrShouldBe) {
  // With no banner wanted, hiding the MREC must not bring one up. The second half asks for the
  // banner first, and then the same two calls must restore it.
  settings->showBannerOnLoad = false;
  StartAndLoad();
  manager->ShowMrec(Loc::LevelEnd);
  manager->HideMrec();
  EXPECT_FALSE(applovin->bannerShown());
  manager->ShowBanner(Loc::Banner);
  manager->ShowMrec(Loc::LevelEnd);
  manager->HideMrec();
  EXPECT_TRUE(applovin->bannerShown());
}

TEST_F(AdsTest, BlockedBannerStaysAway) {
  StartAndLoad();
  // The block outlasts the hide: a later ShowBanner ends with a log line and leaves the adapter
  // untouched.
  manager->HideAndBlockBanner();
  manager->ShowBanner(Loc::Banner);
  EXPECT_TRUE(Logged("Banner is blocked"));
  EXPECT_FALSE(applovin->bannerShown());
}

TEST_F(AdsTest, AppOpenAfterAnInterstitialWaitsForTheSecondResume) {
  VantorelMonetization::VL_Extensions::ShowAppOpenAfterwards();  // not the first run after install
  settings->appOpenSdkType = AdSdkType::Admob;
  StartAndLoad(25);
  manager->PlayInterstitialAd(Loc::LevelEnd);
  Run(7);  // the ad pauses and resumes the app: that resume shows nothing
  EXPECT_EQ(Shows("app_open"), 0);
  // A pause and resume with no ad behind them, as when the player leaves the app and comes back.
  // Only this second resume may open the ad.
  World::SetApplicationPaused(true);
  World::SetApplicationPaused(false);
  Run(6);
  EXPECT_EQ(Shows("app_open"), 1) << "the next resume does";
  EXPECT_EQ(manager->GetLastCallLocation(AdType::AppOpen), Loc::AppUnpause);
}

TEST_F(AdsTest, AResumeSoonAfterAnAppOpenShowsNothing) {
  VantorelMonetization::VL_Extensions::ShowAppOpenAfterwards();  // not the first run after install
  settings->appOpenSdkType = AdSdkType::Admob;
  StartAndLoad(5);
  World::SetApplicationPaused(true);
  World::SetApplicationPaused(false);
  // Waits for the close as well as the opening. The count reaches 1 as soon as the ad opens, while
  // the 5 s hold runs from its close.
  ASSERT_TRUE(RunUntil([&] { return Shows("app_open") == 1 && !AdServices::SimulatedAdmob()->showingFullScreen(); }));
  Run(0.5);
  EXPECT_TRUE(AdsManager::ShowingAppOpen) << "held for 5 s after the close";
  World::SetApplicationPaused(true);
  World::SetApplicationPaused(false);
  // Times since the close: this resume comes at 0.5 s and is ignored, the count is checked at 2.5
  // s, and by 6.5 s the hold of 5 s has ended.
  Run(2);
  EXPECT_EQ(Shows("app_open"), 1);
  Run(4);
  EXPECT_FALSE(AdsManager::ShowingAppOpen);
  World::SetApplicationPaused(true);
  World::SetApplicationPaused(false);
  Run(6);
  EXPECT_EQ(Shows("app_open"), 2);
}

TEST_F(AdsTest, PausesInTheFirstThreeSecondsAreIgnored) {
  MakeManager();
  Run(1);
  World::SetApplicationPaused(true);
  World::SetApplicationPaused(false);
  EXPECT_FALSE(Logged("Application Paused: True"));
  // The first pause came at 1 s and left no log line; this brings the manager to 4 s, past the
  // three-second limit.
  Run(3);
  World::SetApplicationPaused(true);
  EXPECT_TRUE(Logged("Application Paused: True"));
}

TEST_F(AdsTest, LoadingScreenAppOpenIsSkippedOnTheFirstRunAndShownLater) {
  settings->showAppOpenOnLoad = true;
  settings->appOpenSdkType = AdSdkType::Admob;
  // Nothing tells the game which run it is. The second pass counts as a later run only because
  // what the first pass stored survives both resets, so the order true, false matters.
  for (bool firstRun : {true, false}) {
    World::Reset();
    AdServices::Reset();
    GameObject::Create("Splash")->AddComponent<SplashScreenManager>();
    MakeManager();
    Run(2);
    EXPECT_TRUE(SplashScreenManager::isLoading);
    Run(3);
    EXPECT_EQ(Shows("app_open"), firstRun ? 0 : 1) << (firstRun ? "first run" : "later run");
    if (!firstRun) EXPECT_EQ(manager->GetLastCallLocation(AdType::AppOpen), Loc::LoadingScreen);
    // The audit file outlives the world, so it is removed to let Shows() count one pass at a time.
    std::filesystem::remove(dir_ / "ads.jsonl");
  }
}

TEST_F(AdsTest, BlockNetworkCutsAppLovinOrEveryInterstitial) {
  StartAndLoad(25);
  // The two networks are blocked differently. Blocking AppLovin makes its adapter report no ads
  // even though they have loaded, while blocking AdMob sets the shared flag that stops
  // interstitials altogether.
  manager->BlockNetwork(AdSdkType::Applovin);
  EXPECT_FALSE(applovin->HasInterstitial(false));
  EXPECT_FALSE(applovin->HasRewarded(false));
  manager->BlockNetwork(AdSdkType::Admob);
  EXPECT_TRUE(AdsManager::BlockInterstitials);
}

TEST_F(AdsTest, LastCallLocationsAreKeptPerFormatAndOtherTypesAreRejected) {
  MakeManager();
  // No frame has run, so no ad can have loaded: the location is recorded when the ad is asked for,
  // not when it shows.
  manager->ShowMrec(Loc::LevelEnd);
  manager->ShowAppOpen(Loc::AppUnpause);
  EXPECT_EQ(manager->GetLastCallLocation(AdType::Mrec), Loc::LevelEnd);
  EXPECT_EQ(manager->GetLastCallLocation(AdType::AppOpen), Loc::AppUnpause);
  // These types have no stored location, so asking for one throws instead of returning a default.
  for (AdType t : {AdType::CollapsableBanner, AdType::TabBanner, AdType::Undefined})
    EXPECT_THROW(manager->GetLastCallLocation(t), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace ads_test
