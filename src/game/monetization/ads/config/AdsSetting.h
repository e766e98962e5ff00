#pragma once
// The ads configuration: ad-unit ids, SDK choices, priorities, timings and switches, authored in
// content/config/<name>.json. The run works on its own loaded copy: what the run changes
// (the raised gap, OverrideAllPrioritiesTo, RepositionMrec) lasts for the run and is never
// written back, so the next start reads the authored values again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/AssetCodec.h"
#include "game/monetization/ads/config/AdPositions.h"
#include "game/monetization/ads/config/AdSdkType.h"
#include "game/monetization/events/AdjustLevelTokenData.h"
#include "game/monetization/events/EventsTracker.h"

class Sprite;
template <class T>
class Reflector;

namespace VantorelMonetization::AdsManagement {

class AdsSetting {
 public:
  static constexpr const char* kDefaultName = "ads_settings";

  std::string name;  // the file's name, without folder or extension

  // AdMob ad-unit ids, tried in order (app-open ids are cycled).
  std::vector<std::string> bannerIds;
  std::vector<std::string> mrecIds;
  std::vector<std::string> interstitialIds;
  std::vector<std::string> rewardedIds;
  std::vector<std::string> appOpenIds;
  // AppLovin MAX: the SDK key (authored, never in code) and one unit id per format.
  std::string maxSDKKey;
  std::string maxBanner;
  std::string maxInterstitial;
  std::string maxRewarded;
  std::string maxAppOpen;
  std::string maxMrecId;
  std::vector<std::string> maxTestGoogleAdvIds;
  BannerWidth admobBannerSize = BannerWidth::Full;
  AdmobAdPosition admobBannerPos = AdmobAdPosition::Bottom;
  AdmobAdPosition admobMrecPos = AdmobAdPosition::BottomLeft;
  MaxBannerPosition applovinBannerPos = MaxBannerPosition::BottomCenter;
  MaxAdViewPosition applovinMrecPos = MaxAdViewPosition::BottomCenter;
  bool useCustomApplovinMrecPos = false;
  float screenRectPointX = 0.5f;  // fractions of the screen
  float screenRectPointY = 1.0f;
  bool debugLogs = false;
  bool showDebugOnToast = false;
  std::int32_t interstitialGap = 0;  // seconds
  bool showMediationOn2Gb = false;
  bool autoplayInterstitial = false;
  bool showAppOpenOnLoad = false;
  bool showBannerOnLoad = false;
  bool testAds = false;
  bool blockInterstitials = false;
  bool blockBanner = false;
  AdSdkType bannerAdSdkType = AdSdkType::Applovin;
  bool useAdmobCollapsableBanner = false;
  AdSdkType mrecAdSdkType = AdSdkType::Applovin;
  AdSdkType interstitialAdPriority = AdSdkType::Applovin;
  AdSdkType rewardedAdPriority = AdSdkType::Applovin;
  AdSdkType appOpenSdkType = AdSdkType::Applovin;
  bool showConsentMsg = false;
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugGeography debugGeography = ConsentDebugGeography::Disabled;
  EventsTracking::EventsTracker::SDKType eventsSdkType = EventsTracking::EventsTracker::SDKType::None;
  bool showLogsOnEditor = false;
  bool showLogsOnDevice = false;
  bool showLogsOnAndroidToast = false;
  // Names of the game's keys in the settings store.
  std::string userCashPref = "UserCash";
  std::string soundSettingsPref = "SoundToggle";
  std::string musicSettingPref = "MusicToggle";
  std::string hapticSettingPref = "HapticsToggle";
  std::string userLevPref = "Level";
  std::vector<AdjustLevelTokenData> adjustLevelTokenDatas;
  Sprite* adLoadingIcon = nullptr;

  // Every network choice to one network, for the rest of the run.
  void OverrideAllPrioritiesTo(AdSdkType prioritySdk);

  // The run's copy of content/config/<name>.json, loaded on first use; a missing field keeps its
  // default. Throws LoadError (one line) on a bad file or name.
  static AdsSetting* Load(const std::string& name = kDefaultName);
  // Forgets every loaded copy, as a new start of the application would (tests).
  static void UnloadAll();

  static void Reflect(Reflector<AdsSetting>& r);
};

}  // namespace VantorelMonetization::AdsManagement

// Scene data names the configuration: "adsSettings": "ads_settings".
HW_NAMED_ASSET_CODEC(VantorelMonetization::AdsManagement::AdsSetting, "an ads settings name")
