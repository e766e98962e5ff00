/*
 * Drives the MAX SDK for banner, MREC, app-open, rewarded and interstitial ads on behalf of
 * AdsManager. Initialize copies the unit ids and starts MAX; OnMaxInitialized then sets
 * isInitialized, registers handlers and creates or requests the formats. Results flow back through
 * those handlers: a load or a close reaches the manager, which decides what comes next, and
 * revenue goes to ReportRevenue_Applovin. Visibility is kept twice, in _bannerStatus and
 * _mrecStatus for this network and in the manager's BannerIsVisible and MrecIsVisible, which the
 * manager may restore after a hide.
 */
#include "game/monetization/ads/AdNetworkAppLovin.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/render/Screen.h"
#include "game/monetization/VL_Extensions.h"
#include "game/monetization/ads/AdNetworkAdmob.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/config/AdsSetting.h"
#include "platform/sim/ads/AdServices.h"

namespace VantorelMonetization::AdsManagement {

namespace {
// The cast goes by number, so the settings' position enum must keep the same values as
// MaxSdkPosition; a reordered enum would still compile and place the ad elsewhere.
MaxSdkPosition ToMax(MaxBannerPosition p) { return static_cast<MaxSdkPosition>(static_cast<int>(p)); }
MaxSdkPosition ToMax(MaxAdViewPosition p) { return static_cast<MaxSdkPosition>(static_cast<int>(p)); }
}  // namespace

void AdNetworkAppLovin::Reflect(Reflector<AdNetworkAppLovin>&) {}
HW_REGISTER_COMPONENT(AdNetworkAppLovin)

AdsSetting* AdNetworkAppLovin::Settings() const {
  // Looked up on each call, so a change of manager or settings is picked up; null while no manager
  // is registered.
  return AdsManager::Instance ? AdsManager::Instance->adsSettings : nullptr;
}
MaxSdkService& AdNetworkAppLovin::Max() const { return AdServices::Max(); }

void AdNetworkAppLovin::Initialize() {
  AdsSetting* s = Settings();
  if (!s) return;
  CreateRevenueRecords(AdSdkType::Applovin);
  // MAX takes test device ids into account only if they are set before InitializeSdk.
  if (s->testAds && !s->maxTestGoogleAdvIds.empty()) Max().SetTestDeviceAdvertisingIdentifiers(s->maxTestGoogleAdvIds);
  AssignIDs();
  // A repeated Initialize must not add the handler again, or one MAX start would create the
  // formats twice. It is added before InitializeSdk so that the event cannot be missed.
  if (!_initSubscribed) {
    _initSubscribed = true;
    Max().OnSdkInitializedEvent.Add(this, &AdNetworkAppLovin::OnMaxInitialized);
  }
  Max().SetSdkKey(s->maxSDKKey);
  Max().InitializeSdk();
  VL_Extensions::LogDebug("Applovin: Initializing");
  _lastBannerLoadedNetwork = "Undefined";
  _lastMrecLoadedNetwork = "Undefined";
}

// Needs non-null settings; Initialize has checked them before it calls this.
void AdNetworkAppLovin::AssignIDs() {
  AdsSetting* s = Settings();
  _interstitialID = s->maxInterstitial;
  _rewardedID = s->maxRewarded;
  _bannerID = s->maxBanner;
  _appOpenID = s->maxAppOpen;
  _mrecID = s->maxMrecId;
}

void AdNetworkAppLovin::OnMaxInitialized() {
  // Must come first: InitializeBanner and InitializeMRec return at once while the flag is false.
  isInitialized = true;
  VL_Extensions::LogDebug("Applovin: Initialized");
  // With the collapsible banner switched on, AdsManager::ShowBanner goes to AdMob, so no MAX
  // banner is created.
  if (!Settings()->useAdmobCollapsableBanner) InitializeBanner();
  InitializeMRec();
  InitializeAppOpen();
  InitializeRewardedAds();
  InitializeInterstitialAds();
  // Raised last, so listeners find the handlers registered and the first loads already requested.
  AdsManager::OnApplovinInitSuccess.Invoke();
}

// Adds the handler and keeps its token beside the event's address, which is what Unsubscribe needs
// to remove it. A handler that captures this should be added through here, or it would outlive the
// adapter.
void AdNetworkAppLovin::Watch(MaxSdkService::AdEvent& event,
                              std::function<void(const std::string&, const MaxAdInfo&)> fn) {
  _tokens.emplace_back(&event, event.Add(std::move(fn)));
}

void AdNetworkAppLovin::Unsubscribe() {
  for (auto& [event, token] : _tokens) event->Remove(token);
  _tokens.clear();
}

void AdNetworkAppLovin::OnDisable() {
  // Before MAX is ready the handler stays in place, so a start that is under way still completes
  // while the component is disabled. The ad handlers are left alone here; OnDestroy removes them.
  if (_initSubscribed && isInitialized) {
    Max().OnSdkInitializedEvent.Remove(this, &AdNetworkAppLovin::OnMaxInitialized);
    _initSubscribed = false;
  }
}

void AdNetworkAppLovin::OnDestroy() {
  if (_initSubscribed) Max().OnSdkInitializedEvent.Remove(this, &AdNetworkAppLovin::OnMaxInitialized);
  _initSubscribed = false;
  Unsubscribe();
}

void AdNetworkAppLovin::InitializeBanner() {
  if (!isInitialized) {
    VL_Extensions::LogDebug("Applovin: Not Initialized in Banner Request");
    return;
  }
  MaxSdkService& max = Max();
  Watch(max.Banner.OnAdRevenuePaidEvent, 
      [this](const std::string& unit, const MaxAdInfo& info) { ReportRevenue_Applovin(unit, info); });
  // A loaded banner is not shown by itself. The manager shows it if AppLovin is the banner network
  // and showBannerOnLoad is set.
  Watch(max.Banner.OnAdLoadedEvent, [this](const std::string&, const MaxAdInfo& info) {
    _lastBannerLoadedNetwork = info.NetworkName;
    if (Settings()->bannerAdSdkType == AdSdkType::Applovin && AdsManager::Instance)
      AdsManager::Instance->CheckShowBannerOnLoad();
    if (AdsManager::BannerIsVisible) ShowBanner();
  });
  VL_Extensions::LogDebug("Applovin: Initializing & Creating Banner");
  max.CreateBanner(_bannerID, ToMax(Settings()->applovinBannerPos));
  max.SetBannerWidth(_bannerID, 320);
  // Alpha 0 makes the area behind the banner transparent.
  max.SetBannerBackgroundColor(_bannerID, Color(0, 0, 0, 0));
}

void AdNetworkAppLovin::ShowBanner() {
  VL_Extensions::LogDebug("Applovin: Banner Called");
  if (!isInitialized) {
    VL_Extensions::LogDebug("Applovin : Not initialized");
    return;
  }
  // _bannerStatus tells whether this adapter has its banner up. BannerIsVisible cannot serve here,
  // because the manager may set it back to true after a hide to remember that the banner should
  // return.
  if (_bannerStatus) {
    VL_Extensions::LogError("Banner is already visible, still trying to show it");
    return;
  }
  VL_Extensions::LogDebug("Applovin: Showing Banner (Banner should be visible now)");
  _bannerStatus = true;
  AdsManager::BannerIsVisible = true;
  Max().ShowBanner(_bannerID);
}

void AdNetworkAppLovin::HideBanner() {
  if (!_bannerStatus) {
    VL_Extensions::LogError("Banner is not visible, still trying to Hide it");
    return;
  }
  VL_Extensions::LogDebug("Applovin: Hiding Banner");
  _bannerStatus = false;
  AdsManager::BannerIsVisible = false;
  Max().HideBanner(_bannerID);
}

void AdNetworkAppLovin::DestroyBanner() {
  if (!_bannerStatus) {
    VL_Extensions::LogError("Banner is not visible, still trying to Destroy it");
    return;
  }
  _bannerStatus = false;
  Max().DestroyBanner(_bannerID);
}

// Dividing by the density d turns pixels into density points. The correction a grows with the
// height lost to the safe area and is applied by clamped py: -a at 0, nothing at 0.5, +a at 1.
// With px = py = 0.5, a 1080 by 1920 screen, d = 3 and S = 1920, a is 0 and the point is (105,
// 445). With S = 1800, a is 90, which moves y by -90 at py = 0 and by 90 at py = 1.
Vector2 AdNetworkAppLovin::CustomMrecPoint(float px, float py, float W, float H, float d, float S) {
  const float a = d * (H - S) * 0.25f;
  const float x = px * W / d - 150 * px;
  const float y = 250 * py + (py * H / d + std::clamp(py, 0.0f, 1.0f) * 2 * a - a);
  return {x, y};
}

void AdNetworkAppLovin::InitializeMRec() {
  if (!isInitialized) {
    VL_Extensions::LogDebug("Applovin: Not Initialized in MREC Request");
    return;
  }
  MaxSdkService& max = Max();
  Watch(max.MRec.OnAdRevenuePaidEvent, 
      [this](const std::string& unit, const MaxAdInfo& info) { ReportRevenue_Applovin(unit, info); });
  Watch(max.MRec.OnAdLoadedEvent, 
      [this](const std::string&, const MaxAdInfo& info) { _lastMrecLoadedNetwork = info.NetworkName; });
  VL_Extensions::LogDebug("Applovin: Initializing & Creating MRec");
  AdsSetting* s = Settings();
  // The position is fixed at creation: either a preset from the settings, or a point worked out
  // from the screen size, density and safe area at this moment.
  if (!s->useCustomApplovinMrecPos) {
    max.CreateMRec(_mrecID, ToMax(s->applovinMrecPos));
    return;
  }
  const Vector2 p = CustomMrecPoint(s->screenRectPointX, s->screenRectPointY, static_cast<float>(Screen::width),
                                    static_cast<float>(Screen::height), max.GetScreenDensity(),
                                    Screen::safeArea().height);
  max.CreateMRec(_mrecID, p.x, p.y);
}

void AdNetworkAppLovin::ShowMrec() {
  if (_mrecStatus) return;
  // Has to run before _mrecStatus is set: HideAllBanners may call HideMrec on this adapter, which
  // returns at once only while the status is still false. Passing true keeps BannerIsVisible as it
  // was, so the banner can return when the MREC is hidden.
  if (AdsManager::Instance) AdsManager::Instance->HideAllBanners(true, false);
  _mrecStatus = true;
  AdsManager::MrecIsVisible = true;
  Max().ShowMRec(_mrecID);
}

void AdNetworkAppLovin::HideMrec() {
  // Returns quietly, since HideAllBanners calls this whether or not an MREC is up.
  if (!_mrecStatus) return;
  VL_Extensions::LogDebug("Applovin: Hiding MREC");
  _mrecStatus = false;
  AdsManager::MrecIsVisible = false;
  Max().HideMRec(_mrecID);
}

void AdNetworkAppLovin::DestroyMrec() {
  if (!_mrecStatus) {
    VL_Extensions::LogError("MREC is not visible, still trying to Destroy it");
    return;
  }
  _mrecStatus = false;
  Max().DestroyMRec(_mrecID);
}

void AdNetworkAppLovin::InitializeAppOpen() {
  MaxSdkService& max = Max();
  // Runs on each load, but the manager acts on the first one only.
  Watch(max.AppOpen.OnAdLoadedEvent, [](const std::string&, const MaxAdInfo&) {
    if (AdsManager::Instance) AdsManager::Instance->CheckFirstTimeAppOpen();
  });
  // Starts the next load as soon as an ad closes, so one can be ready for the next resume.
  Watch(max.AppOpen.OnAdHiddenEvent, [this](const std::string&, const MaxAdInfo&) {
    LoadAppOpen();
    if (AdsManager::Instance) AdsManager::Instance->AppOpenDismissed();
  });
  Watch(max.AppOpen.OnAdRevenuePaidEvent, 
      [this](const std::string& unit, const MaxAdInfo& info) { ReportRevenue_Applovin(unit, info); });
  LoadAppOpen();
}

void AdNetworkAppLovin::LoadAppOpen() {
  VL_Extensions::LogDebug("Applovin: Loading App open");
  Max().LoadAppOpenAd(_appOpenID);
}

void AdNetworkAppLovin::ShowAppOpen() {
  VL_Extensions::LogDebug("Applovin: Show App open Called");
  if (AdsManager::ShowingAppOpen) return;
  if (!Max().IsInitialized()) {
    VL_Extensions::LogDebug("Applovin : Not Initialized");
    return;
  }
  if (Max().IsAppOpenAdReady(_appOpenID)) {
    VL_Extensions::LogDebug("Applovin: Showing App open");
    // Hides banner and MREC but remembers which were up, and sets ShowingAppOpen; AppOpenDismissed
    // uses both to restore the screen.
    if (AdsManager::Instance) AdsManager::Instance->HideAllBanners(true, true);
    Max().ShowAppOpenAd(_appOpenID);
    return;
  }
  VL_Extensions::LogDebug("Applovin: App open not ready");
  // The load started here serves a later call. For this one AdMob is tried instead, provided
  // AppLovin is the configured app-open network.
  LoadAppOpen();
  AdsManager* m = AdsManager::Instance.get();
  if (m && Settings()->appOpenSdkType == AdSdkType::Applovin && !AdsManager::ShowingAppOpen && m->admob)
    m->admob->ShowAppOpen();
}

void AdNetworkAppLovin::InitializeRewardedAds() {
  MaxSdkService& max = Max();
  // Grant and close arrive as separate events, each passed on after its own signal. The manager
  // copes with either order: a grant settles the ad at once, while an early close waits briefly
  // for a grant.
  Watch(max.Rewarded.OnAdReceivedRewardEvent, [this](const std::string&, const MaxAdInfo&) {
    AfterSignal(RewardThread, [] {
      if (AdsManager::Instance) AdsManager::Instance->OnRewardedAdDismissed(true);
    });
  });
  Watch(max.Rewarded.OnAdRevenuePaidEvent, 
      [this](const std::string& unit, const MaxAdInfo& info) { ReportRevenue_Applovin(unit, info); });
  Watch(max.Rewarded.OnAdHiddenEvent, [this](const std::string&, const MaxAdInfo&) {
    AfterSignal(AnalyticsEventThread, [this] {
      RequestRewardedAd();
      if (AdsManager::Instance) AdsManager::Instance->OnRewardedAdDismissed(false);
    });
  });
  RequestRewardedAd();
}

void AdNetworkAppLovin::RequestRewardedAd() { Max().LoadRewardedAd(_rewardedID); }

// A load started by doRequest does not change this answer: the call still returns false, and a
// later one reports the ad once it has loaded. Before initialization no load is requested.
bool AdNetworkAppLovin::HasRewarded(bool doRequest) {
  if (!isInitialized) return false;
  const bool ready = Max().IsRewardedAdReady(_rewardedID);
  if (!ready && doRequest) RequestRewardedAd();
  return ready;
}

void AdNetworkAppLovin::ShowRewardedAd() {
  if (!HasRewarded(true)) VL_Extensions::LogError("Rewarded Ad is not available");
  Max().ShowRewardedAd(_rewardedID);
}

void AdNetworkAppLovin::InitializeInterstitialAds() {
  MaxSdkService& max = Max();
  // The manager hears of the close first, which restarts the gap, and then the next ad is loaded.
  Watch(max.Interstitial.OnAdHiddenEvent, [this](const std::string&, const MaxAdInfo&) {
    if (AdsManager::Instance) AdsManager::Instance->InterstitialDismissed();
    RequestInterstitial();
  });
  Watch(max.Interstitial.OnAdRevenuePaidEvent, 
      [this](const std::string& unit, const MaxAdInfo& info) { ReportRevenue_Applovin(unit, info); });
  RequestInterstitial();
}

void AdNetworkAppLovin::RequestInterstitial() { Max().LoadInterstitial(_interstitialID); }

bool AdNetworkAppLovin::HasInterstitial(bool doRequest) {
  if (!isInitialized) return false;
  const bool ready = Max().IsInterstitialReady(_interstitialID);
  if (!ready && doRequest) RequestInterstitial();
  return ready;
}

// Makes no readiness check; PlayInterstitialAd calls it only after HasInterstitial returned true.
void AdNetworkAppLovin::ShowInterstitial() { Max().ShowInterstitial(_interstitialID); }

}  // namespace VantorelMonetization::AdsManagement
