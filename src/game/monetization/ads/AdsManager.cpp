/*
 * Decides when an ad may be shown and which network shows it, and turns network callbacks into one
 * outcome for the game. Start runs a coroutine that waits for a connection and then starts
 * Firebase, AdMob and AppLovin in turn. Interstitials pass a block flag, an availability check and
 * a countdown that Update runs; rewarded ads keep a single pending callback, settled by a grant, a
 * close or a watchdog. Full-screen ads and resumes are tied together by _canShowNextAppOpen and
 * ShowingAppOpen, which keep an app-open ad from following straight after another ad. The static
 * visibility flags are shared with the network adapters.
 */
#include "game/monetization/ads/AdsManager.h"

#include <fmt/format.h>

#include "engine/data/Reflect.h"
#include "game/addons/PrefsKeys.h"
#include "game/monetization/VL_Extensions.h"
#include "game/monetization/ads/AdNetworkAdmob.h"
#include "game/monetization/ads/AdNetworkAppLovin.h"
#include "game/monetization/ads/config/AdsSetting.h"
#include "game/monetization/events/ArgumentOutOfRange.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/monetization/screens/SplashScreenManager.h"
#include "platform/services/Platform.h"
#include "platform/sim/ads/AdsAuditLog.h"
#include "platform/store/PlayerPrefs.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/addons/SingleInstance.h"

namespace VantorelMonetization::AdsManagement {

namespace {
constexpr float kRewardedCountsAsWatched = 25;  // seconds after which a close counts as watched
constexpr float kPauseIgnoredAtStart = 3;       // seconds of game time
// Time after an app-open ad closes during which a resume does not bring up another one.
constexpr float kAppOpenReleaseDelay = 5;
// A rewarded ad whose network never reports its close: the caller hears the outcome this long
// after the app came back from the ad, or at the latest this long after the show (real seconds).
constexpr float kRewardedAfterResume = 3;
constexpr float kRewardedOpenWait = 10;  // an ad that never opened by then failed to present
constexpr float kRewardedWatchdog = 120;
// A grant that arrives this soon after the close still counts (once).
constexpr float kLateGrantWindow = 1.0f;

// The game's own ask and what the rules made of it, beside the networks' lines in ads.jsonl.
void AuditAsk(const char* format, AdCallLocation location, const char* outcome) {
  // The outcome is either the reason for a refusal, such as "inside_gap", or the name of the
  // network that was chosen.
  AdsAuditLog::Append("manager", format, "", "asked", {{"location", EnumName(location)}, {"outcome", outcome}});
}
}  // namespace

void AdsManager::Reflect(Reflector<AdsManager>& r) {
  r.Field("admob", &AdsManager::admob)
      .Field("applovin", &AdsManager::applovin)
      .Field("adsSettings", &AdsManager::adsSettings)
      .Field("eventsTracker", &AdsManager::eventsTracker)
      .Field("invokeGapBeforeAutoInterstitialPlay", &AdsManager::invokeGapBeforeAutoInterstitialPlay)
      .Field("playInterstitialAdAfterThisTime", &AdsManager::playInterstitialAdAfterThisTime)
      .Method("EnableAdButtonAdAvailabilityCheck", &AdsManager::EnableAdButtonAdAvailabilityCheck)
      .Method("ReleaseAppOpenAgain", &AdsManager::ReleaseAppOpenAgain)
      .Method("PlayDelayedInterstitial", &AdsManager::PlayDelayedInterstitial)
      .Method("ResetAdTimer", &AdsManager::ResetAdTimer)
      .Method("BlockNextAppOpen", &AdsManager::BlockNextAppOpen)
      .Method("HideMrec", &AdsManager::HideMrec)
      .Method("HideBanner", &AdsManager::HideBanner);
}
HW_REGISTER_COMPONENT(AdsManager)

// ---- creation and start ----

void AdsManager::Awake() {
  isFirstImpressionDone = PlayerPrefs::GetInt(AddOns::PrefsKeys::isFirstImpressionDone, 0) == 1;
  if (auto* splash = FindObjectOfType<SplashScreenManager>(true)) splash->gameObject()->SetActive(true);
  // An instance that does not get the claim stops here, so it cannot reset the shared flags or
  // replace the lookup set by the running manager.
  if (!AddOns::ClaimInstance(Instance, this, AddOns::InstanceLifetime::RunDetached)) return;
  VL_Extensions::SetAdsSettings(adsSettings);
  // Captures nothing and reads Instance at call time, so the networks get None rather than a
  // dangling pointer when there is no manager.
  AdNetworkBase::SetCallLocationLookup([](AdType type) {
    return Instance ? Instance->GetLastCallLocation(type) : AdCallLocation::None;
  });

  if (adsSettings) {
    if (eventsTracker) {
      eventsTracker->SetSettings(adsSettings->eventsSdkType, adsSettings->showLogsOnEditor,
                                 adsSettings->showLogsOnDevice, adsSettings->showLogsOnAndroidToast);
      eventsTracker->SetPrefs(adsSettings->userCashPref, adsSettings->soundSettingsPref,
                              adsSettings->musicSettingPref, adsSettings->hapticSettingPref,
                              adsSettings->userLevPref);
      eventsTracker->SetAdjustLevelTokenDatas(adsSettings->adjustLevelTokenDatas);
    }
  } else {
    VL_Extensions::LogError("Ads Settings Reference not Found");
  }

  CanCheckAdButtonAdAvailability = true;
  _canShowNextAppOpen = VL_Extensions::ShowAppOpenAfterwards();
  ShowingAppOpen = false;
  if (adsSettings) {
    RestartGap();
    _showAppOpenOnLoad = adsSettings->showAppOpenOnLoad;
    BlockInterstitials = adsSettings->blockInterstitials;
    BlockBanner = adsSettings->blockBanner;
    // A gap of 9 or less is raised to 10 in the settings object itself. The countdown has already
    // started from the old value, so it is restarted: a setting of 5 first gives a timer of 5,
    // then 10.
    if (adsSettings->interstitialGap <= 9) {
      adsSettings->interstitialGap = 10;
      RestartGap();
    }
  }
  BannerIsVisible = false;
  MrecIsVisible = false;
}

void AdsManager::OnDestroy() {
  // Only the registered instance may clear the shared state; a duplicate being destroyed leaves it
  // alone.
  if (Instance.get() != this) return;
  Instance = nullptr;
  AdNetworkBase::SetCallLocationLookup({});
  // The run is ending: whoever waited for a rewarded outcome is being torn down too.
  RewardCompleted = nullptr;
}

void AdsManager::Start() {
  if (Instance.get() != this || !adsSettings) return;
  // Kept so that InitializeServices can put it back; until that coroutine ends the screen stays
  // awake.
  _defaultSleepTimeout = Platform::sleepTimeout();
  Platform::SetSleepTimeout(SleepTimeout::NeverSleep);
  StartCoroutine(InitializeServices());
}

// Runs the start-up steps in a fixed order, spaced by short waits. The waits do not confirm that
// the step before has finished; each network reports its own readiness. Offline it retries every
// two seconds without limit, and the ad networks are not started until a connection is found.
IEnumerator AdsManager::InitializeServices() {
  while (!VL_Extensions::InternetAvailable()) {
    VL_Extensions::LogDebug("No Internet Re-Running Initialization");
    co_await WaitForSecondsRealtime(2);
  }
  co_await WaitForSeconds(0.1f);
  FirebaseManager::InitFirebase();
  co_await WaitForSecondsRealtime(0.5f);
  if (admob) admob->ShowConsentAndInitialize();
  co_await WaitForSecondsRealtime(1);
  CheckApplovinInitialization();
  Platform::SetSleepTimeout(_defaultSleepTimeout);
  VL_Extensions::LogDebug("All SDKs Initialized");
}

// Above 2 the size alone is enough, from 1 to 2 inclusive showMediationOn2Gb decides, and below 1
// AppLovin is not started. So 2.0 still depends on the setting, while 2.1 does not.
void AdsManager::CheckApplovinInitialization() {
  const float m = VL_Extensions::RamSize();
  bool start = false;
  if (m > 2.0f)
    start = true;
  else if (m >= 1.0f)
    start = adsSettings->showMediationOn2Gb;
  if (start && applovin) {
    applovin->Initialize();
    return;
  }
  VL_Extensions::LogDebug("Not Enough Memory to Initialize Applovin, switching all priorities to Admob");
  // Also reached when there is no AppLovin adapter. Without this, the priorities could still point
  // at a network that was never started.
  adsSettings->OverrideAllPrioritiesTo(AdSdkType::Admob);
}

// ---- interstitials and the gap ----

void AdsManager::RestartGap() {
  // The flag and the timer have to change together: Update counts only while adsGapOver is false.
  adsGapOver = false;
  adGapTimer = adsSettings ? static_cast<float>(adsSettings->interstitialGap) : 0;
}

void AdsManager::ResetAdTimer() { RestartGap(); }

int AdsManager::AdsGapTime() const { return adsSettings ? adsSettings->interstitialGap : 0; }

// Takes effect at once: the running countdown is dropped and a new one starts from the given
// value.
void AdsManager::SetAdsGapTime(int value) {
  if (!adsSettings) return;
  adsSettings->interstitialGap = value;
  adGapTimer = static_cast<float>(value);
  adsGapOver = false;
}

void AdsManager::Update() {
  // Once the gap is over nothing is counted until RestartGap or SetAdsGapTime clears the flag.
  // Without autoplay the flag simply stays true, and the next PlayInterstitialAd may go ahead.
  if (Instance.get() != this || !adsSettings || adsGapOver) return;
  adGapTimer -= Time::deltaTime;
  if (adGapTimer > 0 || adGapTimer <= -1) return;
  adsGapOver = true;
  if (!adsSettings->autoplayInterstitial) return;
  // Parks the timer at a value the range check above ignores, while the automatic ad is on its
  // way.
  adGapTimer = -2;
  // If no ad can play now, a full new gap is waited out before the next try. The availability
  // check has also asked for a load, so that try has a better chance.
  if (!BlockInterstitials && InterstitialAdAvailableIfNotDoRequest())
    RunAutoInterstitial();
  else
    RestartGap();
}

void AdsManager::RunAutoInterstitial() {
  // Listeners hear of the ad before it plays. With playInterstitialAdAfterThisTime off, the event
  // is all that happens here. adsGapOver stays true during the delay, so the delayed call passes
  // the gap check.
  beforeAutoInterstitialPlay.Invoke();
  if (playInterstitialAdAfterThisTime) Invoke(&AdsManager::PlayDelayedInterstitial, invokeGapBeforeAutoInterstitialPlay);
}

void AdsManager::PlayDelayedInterstitial() { PlayInterstitialAd(AdCallLocation::Auto); }

void AdsManager::PlayInterstitialAd(AdCallLocation adCallLocation) {
  // Recorded even if the ad is refused, and before any show, because the networks look the
  // location up through GetLastCallLocation.
  lastInterCallLocation = adCallLocation;
  if (BlockInterstitials) {
    VL_Extensions::LogDebug("Interstitial is blocked");
    AuditAsk("interstitial", adCallLocation, "blocked");
    return;
  }
  // Checked before the gap on purpose of order: an ask inside the gap still starts a load when
  // nothing is ready.
  if (!InterstitialAdAvailableIfNotDoRequest()) {
    VL_Extensions::LogDebug("Interstitial is not a available");
    AuditAsk("interstitial", adCallLocation, "unavailable");
    return;
  }
  if (!adsGapOver) {
    AuditAsk("interstitial", adCallLocation, "inside_gap");
    return;
  }
  // The app may be paused and resumed around the ad, and that resume would otherwise bring up an
  // app-open ad right after it.
  _canShowNextAppOpen = false;
  const bool admobFirst = adsSettings->interstitialAdPriority == AdSdkType::Admob;
  AdNetworkBase* first = admobFirst ? static_cast<AdNetworkBase*>(admob.get()) : applovin.get();
  AdNetworkBase* second = admobFirst ? static_cast<AdNetworkBase*>(applovin.get()) : admob.get();
  // The preferred network goes first and the other is the fallback. With AppLovin preferred but
  // not ready, HasInterstitial(true) starts a load there and AdMob is asked for this show.
  for (AdNetworkBase* n : {first, second}) {
    if (!n || !n->HasInterstitial(true)) continue;
    AuditAsk("interstitial", adCallLocation, n == admob.get() ? "admob" : "applovin");
    if (n == admob.get())
      admob->ShowInterstitial();
    else
      applovin->ShowInterstitial();
    return;
  }
}

void AdsManager::InterstitialDismissed() {
  onInterstitialDismiss.Invoke();
  // Sets normal speed whatever the scale was before the ad. The gap counts from the close, not
  // from the show, so with a gap of 30 the next interstitial is at least 30 seconds of play away.
  Time::timeScale = 1;
  RestartGap();
}

// A plain query that starts no load, unlike the variant below.
bool AdsManager::InterstitialAdAvailable() {
  if (admob && admob->HasInterstitial(false)) return true;
  return applovin && applovin->HasInterstitial(false);
}
// Stops at the first network that has an ad. If AdMob is ready, AppLovin is not asked to load; if
// it is not, both are asked.
bool AdsManager::InterstitialAdAvailableIfNotDoRequest() {
  if (admob && admob->HasInterstitial(true)) return true;
  return applovin && applovin->HasInterstitial(true);
}
bool AdsManager::RewardedAdAvailable() {
  if (admob && admob->HasRewarded(false)) return true;
  return applovin && applovin->HasRewarded(false);
}
bool AdsManager::RewardedAdAvailableIfNotDoRequest() {
  if (admob && admob->HasRewarded(true)) return true;
  return applovin && applovin->HasRewarded(true);
}

// ---- rewarded ----

void AdsManager::PlayRewardedAd(AdCallLocation callLocation, std::function<void(bool)> userReward) {
  lastRewardedCallLocation = callLocation;
  if (!VL_Extensions::InternetAvailable()) {
    AuditAsk("rewarded", callLocation, "offline");
    VL_Extensions::ShowAndroidToast("No Internet Connection!");
    if (userReward) userReward(false);
    RewardCompleted = nullptr;
    return;
  }
  // A non-null RewardCompleted is the sign that an ad is pending. A second ask is dropped without
  // calling its callback, so the first caller's answer is not lost.
  if (RewardCompleted) {
    VL_Extensions::LogError("Already in a rewarded ad");
    AuditAsk("rewarded", callLocation, "already_pending");
    return;
  }
  PauseAdButtonCheck(3);
  // A missing callback is replaced by an empty one, because a null RewardCompleted would mean that
  // nothing is pending and the callbacks that follow would be ignored.
  RewardCompleted = userReward ? std::move(userReward) : [](bool) {};
  _canShowNextAppOpen = false;
  const bool admobFirst = !adsSettings || adsSettings->rewardedAdPriority == AdSdkType::Admob;
  AdNetworkBase* first = admobFirst ? static_cast<AdNetworkBase*>(admob.get()) : applovin.get();
  AdNetworkBase* second = admobFirst ? static_cast<AdNetworkBase*>(applovin.get()) : admob.get();
  for (AdNetworkBase* n : {first, second}) {
    if (!n || !n->HasRewarded(true)) continue;
    AuditAsk("rewarded", callLocation, n == admob.get() ? "admob" : "applovin");
    if (n == admob.get())
      admob->ShowRewardedAd();
    else
      applovin->ShowRewardedAd();
    _mostFrequentRewardWatched = false;
    _rewardedAdStartTime = Time::unscaledTime;
    // Coroutines left over from an earlier ad hold the old number and do nothing when they wake.
    ++_rewardedTicket;
    _rewardedShowing = true;
    _rewardedOpened = false;
    _rewardedCloseSeen = false;
    // Two limits guard the same ad: after 10 seconds it is given up if the app was never paused
    // for it, and after 120 seconds in any case, unless it was settled or its close was seen by
    // then.
    StartCoroutine(RewardedWatchdog(_rewardedTicket, kRewardedOpenWait, true));
    StartCoroutine(RewardedWatchdog(_rewardedTicket, kRewardedWatchdog, false));
    return;
  }
  AuditAsk("rewarded", callLocation, "unavailable");
  // Taken out and cleared before the call, so the callback may itself ask for another rewarded ad.
  auto reward = std::move(RewardCompleted);
  RewardCompleted = nullptr;
  reward(false);
  VL_Extensions::ShowAndroidToast("Sorry, No Ad is available right now");
}

// True reports a grant, false a close. A close more than 25 seconds after the show counts as
// watched and pays at once. A close after 10 seconds waits one second: a grant arriving within it
// settles the ad as earned, otherwise SettleRewardedAfterClose answers no.
void AdsManager::OnRewardedAdDismissed(bool isCompleted) {
  if (_mostFrequentRewardWatched) return;  // the outcome was already reported
  // Nothing pending: a callback that comes after the caller has had its answer.
  if (!RewardCompleted) return;
  Time::timeScale = 1;
  const bool watchedLongEnough = Time::unscaledTime > _rewardedAdStartTime + kRewardedCountsAsWatched;
  if (!isCompleted && !watchedLongEnough) {
    // Some networks report the grant just after the close: give it a moment before saying no.
    if (!_rewardedCloseSeen) {
      // Keeps a repeated close from starting a second wait, and tells the watchdogs that the close
      // did arrive.
      _rewardedCloseSeen = true;
      StartCoroutine(SettleRewardedAfterClose(_rewardedTicket));
    }
    return;
  }
  SettleRewarded(true);
}

void AdsManager::SettleRewarded(bool earned) {
  // Set before the caller is told. Its callback may start a new ad, which resets this flag, and a
  // later write would mark that new ad as already reported.
  _mostFrequentRewardWatched = earned;
  FinishRewarded(earned);
  RestartGap();
  onRewardedDismiss.Invoke();
}

void AdsManager::FinishRewarded(bool earned) {
  // The explicit null is needed because a moved-from std::function has an unspecified state. The
  // pending state is cleared before the call, so a new ad started by the callback is not wiped out
  // afterwards.
  auto reward = std::move(RewardCompleted);
  RewardCompleted = nullptr;
  _rewardedShowing = false;
  if (reward)
    AdsAuditLog::Append("manager", "rewarded", "", "outcome", {{"earned", earned}});
  if (reward) reward(earned);
}

IEnumerator AdsManager::SettleRewardedAfterClose(std::uint64_t ticket) {
  co_await WaitForSecondsRealtime(kLateGrantWindow);
  // A grant during the wait has already cleared RewardCompleted, and a newer ad has a different
  // ticket; in both cases there is nothing left to answer.
  if (ticket == _rewardedTicket && RewardCompleted) SettleRewarded(false);
}

// Ends an ad that gives no sign of closing, so the caller gets an answer and later asks are not
// refused as already pending. It does nothing if the ad was settled, replaced or closed meanwhile.
// With onlyIfNeverOpened it also spares an ad that sent the app to the background.
IEnumerator AdsManager::RewardedWatchdog(std::uint64_t ticket, float seconds, bool onlyIfNeverOpened) {
  co_await WaitForSecondsRealtime(seconds);
  if (ticket != _rewardedTicket || !RewardCompleted || _rewardedCloseSeen) co_return;
  if (onlyIfNeverOpened && _rewardedOpened) co_return;
  // No close and no grant: the reward was not earned, however long it has been.
  VL_Extensions::LogError("Rewarded ad never reported its close");
  Time::timeScale = 1;
  SettleRewarded(false);
}

void AdsManager::PauseAdButtonCheck(float seconds) {
  CanCheckAdButtonAdAvailability = false;
  // Cancels the earlier timer, so the pause runs for the full time from the latest call.
  CancelInvoke(&AdsManager::EnableAdButtonAdAvailabilityCheck);
  Invoke(&AdsManager::EnableAdButtonAdAvailabilityCheck, seconds);
}

void AdsManager::EnableAdButtonAdAvailabilityCheck() { CanCheckAdButtonAdAvailability = true; }

// ---- banner and MREC ----

void AdsManager::ShowBanner(AdCallLocation location) {
  // The MREC takes precedence: while it is visible, a banner request hides the banner instead and
  // leaves the stored call location unchanged.
  if (MrecIsVisible) {
    VL_Extensions::LogDebug("Mrec is visible Hiding Banner");
    HideBanner();
    return;
  }
  lastBannerCallLocation = location;
  if (BlockBanner) {
    VL_Extensions::LogDebug("Banner is blocked");
    return;
  }
  VL_Extensions::LogDebug("AdsManager: ShowBanner Called");
  // The collapsible banner exists on the AdMob side only, so it overrides the configured banner
  // network.
  if (adsSettings->bannerAdSdkType == AdSdkType::Admob || adsSettings->useAdmobCollapsableBanner) {
    if (admob) admob->ShowBanner();
    VL_Extensions::LogDebug("AdsManager: Calling Admob Banner");
  } else {
    if (applovin) applovin->ShowBanner();
    VL_Extensions::LogDebug("AdsManager: Showing Applovin Banner");
  }
}

void AdsManager::HideBanner() {
  if (adsSettings->bannerAdSdkType == AdSdkType::Applovin) {
    if (applovin) applovin->HideBanner();
  } else if (adsSettings->useAdmobCollapsableBanner) {
    if (admob) admob->DestroyCollapibleBanner();
  } else if (admob) {
    admob->HideBanner();
  }
}

void AdsManager::DestroyBanner() {
  if (adsSettings->bannerAdSdkType == AdSdkType::Applovin) {
    if (applovin) applovin->DestroyBanner();
  } else if (adsSettings->useAdmobCollapsableBanner) {
    if (admob) admob->DestroyCollapibleBanner();
  } else if (admob) {
    admob->DestroyBanner();
  }
}

void AdsManager::HideAndBlockBanner() {
  // ShowBanner refuses from here on, so a later load or MREC close cannot bring the banner back.
  BlockBanner = true;
  HideBanner();
}

void AdsManager::CheckShowBannerOnLoad() {
  if (adsSettings && adsSettings->showBannerOnLoad) ShowBanner(AdCallLocation::Banner);
}

void AdsManager::ShowMrec(AdCallLocation location) {
  lastMrecCallLocation = location;
  if (adsSettings->mrecAdSdkType == AdSdkType::Admob) {
    if (admob) admob->ShowMrec();
  } else if (applovin) {
    applovin->ShowMrec();
  }
}

void AdsManager::HideMrec() {
  if (adsSettings->mrecAdSdkType == AdSdkType::Admob) {
    if (admob) admob->HideMrec();
  } else if (applovin) {
    applovin->HideMrec();
  }
  // ShowMrec on the AppLovin side keeps BannerIsVisible true for a banner it covered, and this is
  // where that banner returns. It has to follow the hide, because ShowBanner refuses while
  // MrecIsVisible is set.
  if (BannerIsVisible || adsSettings->showBannerOnLoad) ShowBanner(AdCallLocation::Banner);
}

void AdsManager::DestroyMrec() {
  if (adsSettings->mrecAdSdkType == AdSdkType::Admob) {
    if (admob) admob->DestroyMrec();
  } else if (applovin) {
    applovin->DestroyMrec();
  }
}

void AdsManager::RepositionMrec(int newPos) {
  if (adsSettings->mrecAdSdkType != AdSdkType::Admob) return;
  // The number is cast unchecked, so callers must pass a valid AdmobAdPosition value. An unchanged
  // position returns below without destroying the MREC.
  const auto pos = static_cast<AdmobAdPosition>(newPos);
  if (pos == adsSettings->admobMrecPos) return;
  adsSettings->admobMrecPos = pos;
  if (admob) admob->DestroyMrec();
}

void AdsManager::HideAllBanners(bool applyPreviousStatus, bool callFromAppOpen) {
  // Read first, because the adapters clear these flags when they hide.
  const bool banner = BannerIsVisible;
  const bool mrec = MrecIsVisible;
  if (adsSettings->bannerAdSdkType != AdSdkType::Admob) {
    if (applovin) applovin->HideBanner();
  } else if (adsSettings->useAdmobCollapsableBanner) {
    if (admob) admob->DestroyCollapibleBanner();
  } else if (admob) {
    admob->HideBanner();
  }
  if (adsSettings->mrecAdSdkType == AdSdkType::Admob) {
    if (admob) admob->HideMrec();
  } else if (applovin) {
    applovin->HideMrec();
  }
  // Puts the flags back although the ads are now hidden. From then on they mean "show again
  // later", which is how AppOpenDismissed and HideMrec know what to restore.
  if (applyPreviousStatus) {
    BannerIsVisible = banner;
    MrecIsVisible = mrec;
  }
  if (callFromAppOpen) ShowingAppOpen = true;
}

// ---- app-open ----

void AdsManager::ShowAppOpen(AdCallLocation adCallLocation) {
  lastAppOpenCallLocation = adCallLocation;
  // A block lasts for one ask and then lifts itself. After an interstitial, the first resume is
  // swallowed here and the second may show an app-open ad.
  if (!_canShowNextAppOpen) {
    _canShowNextAppOpen = true;
    return;
  }
  VL_Extensions::LogDebug("AdsManager: ShowApp open Called");
  if (adsSettings->appOpenSdkType == AdSdkType::Admob) {
    VL_Extensions::LogDebug("AdsManager: Calling admob ShowAppOpen");
    if (admob) admob->ShowAppOpen();
  } else {
    VL_Extensions::LogDebug("AdsManager: Calling applovin ShowAppOpen");
    if (applovin) applovin->ShowAppOpen();
  }
}

void AdsManager::BlockNextAppOpen() { _canShowNextAppOpen = false; }

void AdsManager::CheckFirstTimeAppOpen() {
  if (_firstAppOpenCheckDone) return;
  // Marked before the other checks, so the first loaded ad uses up the only chance, even if the
  // splash screen has already finished by then.
  _firstAppOpenCheckDone = true;
  if (!_showAppOpenOnLoad) return;
  _showAppOpenOnLoad = false;
  if (SplashScreenManager::isLoading) {
    ShowAppOpen(AdCallLocation::LoadingScreen);
    SplashScreenManager::FillImmediately();
  }
}

void AdsManager::OnApplicationPause(bool paused) {
  if (Instance.get() != this) return;
  // Comes before the early returns below, which would otherwise skip the rewarded bookkeeping. A
  // resume gives the network three seconds to report before the ad is settled as not earned.
  if (_rewardedShowing && RewardCompleted) {
    if (paused) _rewardedOpened = true;  // the ad took the foreground
    else StartCoroutine(RewardedWatchdog(_rewardedTicket, kRewardedAfterResume, false));
  }
  // ShowingAppOpen covers the resume caused by the app-open ad itself, and the delay in
  // AppOpenDismissed covers one that arrives a little late.
  if (Time::time < kPauseIgnoredAtStart || ShowingAppOpen) return;
  VL_Extensions::LogDebug(fmt::format("Application Paused: {}", paused ? "True" : "False"));
  if (!paused) ShowAppOpen(AdCallLocation::AppUnpause);
}

void AdsManager::AppOpenDismissed() {
  VL_Extensions::LogDebug("Ads Manager: App open Dismissed");
  // The flags were preserved by HideAllBanners, so only what was up before the ad comes back.
  if (BannerIsVisible) ShowBanner(AdCallLocation::Banner);
  if (MrecIsVisible) ShowMrec(lastMrecCallLocation);
  // Drops an earlier release, which could otherwise clear ShowingAppOpen too soon after this
  // close.
  CancelInvoke(&AdsManager::ReleaseAppOpenAgain);
  Invoke(&AdsManager::ReleaseAppOpenAgain, kAppOpenReleaseDelay);
}

void AdsManager::ReleaseAppOpenAgain() { ShowingAppOpen = false; }

// ---- network control ----

void AdsManager::BlockNetwork(AdSdkType sdk) {
  if (sdk == AdSdkType::Applovin) {
    // With the flag down, the AppLovin adapter reports no interstitial or rewarded ad, so the play
    // methods fall through to AdMob.
    if (applovin) applovin->isInitialized = false;
  } else {
    BlockInterstitials = true;
  }
}

AdCallLocation AdsManager::GetLastCallLocation(AdType adType) const {
  // Serves the lookup installed in Awake. A new AdType needs its own case here, or asking for its
  // location throws.
  switch (adType) {
    case AdType::Banner: return lastBannerCallLocation;
    case AdType::Mrec: return lastMrecCallLocation;
    case AdType::Interstitial: return lastInterCallLocation;
    case AdType::Rewarded: return lastRewardedCallLocation;
    case AdType::AppOpen: return lastAppOpenCallLocation;
    case AdType::NativeAd: return lastNativeAdCallLocation;
    default: throw ArgumentOutOfRangeException("adType", EnumName(adType));
  }
}

}  // namespace VantorelMonetization::AdsManagement
