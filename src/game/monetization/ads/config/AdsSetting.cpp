/*
 * Keeps one parsed copy of each named ads configuration and hands out plain pointers to it. A
 * scene field holding a name reaches Load through the codec at the end, and Load returns the
 * cached copy or reads the JSON through the field list in Reflect. All users of a name therefore
 * share one object, and a change made by one is seen by the others. UnloadAll ends the life of
 * every copy, so no pointer from Load may be used after it.
 */
#include "game/monetization/ads/config/AdsSetting.h"

#include <map>
#include <memory>

#include "engine/data/Reflect.h"
#include "engine/render/AssetName.h"
#include "engine/render/Texture.h"
#include "engine/scene/Loader.h"
#include "game/monetization/VL_Extensions.h"

namespace VantorelMonetization::AdsManagement {

namespace {
// The map owns the settings. Each sits in its own allocation, so its address stays the same while
// further names are loaded.
std::map<std::string, std::unique_ptr<AdsSetting>>& Loaded() {
  static std::map<std::string, std::unique_ptr<AdsSetting>> loaded;
  return loaded;
}
}  // namespace

// Writes into the shared copy, so everyone holding this configuration sees the new choice at once.
// Only the five network choices change; useAdmobCollapsableBanner and the ad-unit ids stay as
// loaded.
void AdsSetting::OverrideAllPrioritiesTo(AdSdkType prioritySdk) {
  bannerAdSdkType = prioritySdk;
  mrecAdSdkType = prioritySdk;
  interstitialAdPriority = prioritySdk;
  rewardedAdPriority = prioritySdk;
  appOpenSdkType = prioritySdk;
}

AdsSetting* AdsSetting::Load(const std::string& name) {
  const std::string rel = "config/" + name + ".json";
  // Checked before the name is used to find a file: "ads_settings" leads to
  // config/ads_settings.json, while a rejected name never reaches the disk.
  if (!IsSafeAssetName(name)) throw LoadError(rel + ": bad ads settings name");
  auto& loaded = Loaded();
  // A repeated load returns the same object, including whatever the run has changed in it, and
  // does not read the file again.
  if (auto it = loaded.find(name); it != loaded.end()) return it->second.get();
  const nlohmann::json j = ObjectLoader::ReadJson(ContentPath(rel), rel);
  LoadContext ctx;
  ctx.file = rel;
  // Held locally until every field has been read. If loading throws, the half-filled object is
  // freed and nothing enters the cache, so a later call starts afresh.
  auto settings = std::make_unique<AdsSetting>();
  hw_codec::LoadStruct(StructInfo<AdsSetting>(), settings.get(), j, ctx);
  // Reflect does not list the name, so it is set here from the argument.
  settings->name = name;
  return loaded.emplace(name, std::move(settings)).first->second.get();
}

void AdsSetting::UnloadAll() {
  // Cleared first, so that VL_Extensions is not left with a pointer to settings the next line
  // destroys.
  VL_Extensions::SetAdsSettings(nullptr);
  Loaded().clear();
}

// The quoted texts are the keys used in the JSON file. A new member has to be listed here to be
// loadable, and changing a text cuts the member off from the values already authored under the old
// key.
void AdsSetting::Reflect(Reflector<AdsSetting>& r) {
  r.Field("bannerIds", &AdsSetting::bannerIds)
      .Field("mrecIds", &AdsSetting::mrecIds)
      .Field("interstitialIds", &AdsSetting::interstitialIds)
      .Field("rewardedIds", &AdsSetting::rewardedIds)
      .Field("appOpenIds", &AdsSetting::appOpenIds)
      .Field("maxSDKKey", &AdsSetting::maxSDKKey)
      .Field("maxBanner", &AdsSetting::maxBanner)
      .Field("maxInterstitial", &AdsSetting::maxInterstitial)
      .Field("maxRewarded", &AdsSetting::maxRewarded)
      .Field("maxAppOpen", &AdsSetting::maxAppOpen)
      .Field("maxMrecId", &AdsSetting::maxMrecId)
      .Field("maxTestGoogleAdvIds", &AdsSetting::maxTestGoogleAdvIds)
      .Field("admobBannerSize", &AdsSetting::admobBannerSize)
      .Field("admobBannerPos", &AdsSetting::admobBannerPos)
      .Field("admobMrecPos", &AdsSetting::admobMrecPos)
      .Field("applovinBannerPos", &AdsSetting::applovinBannerPos)
      .Field("applovinMrecPos", &AdsSetting::applovinMrecPos)
      .Field("useCustomApplovinMrecPos", &AdsSetting::useCustomApplovinMrecPos)
      .Field("screenRectPointX", &AdsSetting::screenRectPointX)
      .Field("screenRectPointY", &AdsSetting::screenRectPointY)
      .Field("debugLogs", &AdsSetting::debugLogs)
      .Field("showDebugOnToast", &AdsSetting::showDebugOnToast)
      .Field("interstitialGap", &AdsSetting::interstitialGap)
      .Field("showMediationOn2Gb", &AdsSetting::showMediationOn2Gb)
      .Field("autoplayInterstitial", &AdsSetting::autoplayInterstitial)
      .Field("showAppOpenOnLoad", &AdsSetting::showAppOpenOnLoad)
      .Field("showBannerOnLoad", &AdsSetting::showBannerOnLoad)
      .Field("testAds", &AdsSetting::testAds)
      .Field("blockInterstitials", &AdsSetting::blockInterstitials)
      .Field("blockBanner", &AdsSetting::blockBanner)
      .Field("bannerAdSdkType", &AdsSetting::bannerAdSdkType)
      .Field("useAdmobCollapsableBanner", &AdsSetting::useAdmobCollapsableBanner)
      .Field("mrecAdSdkType", &AdsSetting::mrecAdSdkType)
      .Field("interstitialAdPriority", &AdsSetting::interstitialAdPriority)
      .Field("rewardedAdPriority", &AdsSetting::rewardedAdPriority)
      .Field("appOpenSdkType", &AdsSetting::appOpenSdkType)
      .Field("showConsentMsg", &AdsSetting::showConsentMsg)
      .Field("tagForUnderAgeOfConsent", &AdsSetting::tagForUnderAgeOfConsent)
      .Field("debugGeography", &AdsSetting::debugGeography)
      .Field("eventsSdkType", &AdsSetting::eventsSdkType)
      .Field("showLogsOnEditor", &AdsSetting::showLogsOnEditor)
      .Field("showLogsOnDevice", &AdsSetting::showLogsOnDevice)
      .Field("showLogsOnAndroidToast", &AdsSetting::showLogsOnAndroidToast)
      .Field("userCashPref", &AdsSetting::userCashPref)
      .Field("soundSettingsPref", &AdsSetting::soundSettingsPref)
      .Field("musicSettingPref", &AdsSetting::musicSettingPref)
      .Field("hapticSettingPref", &AdsSetting::hapticSettingPref)
      .Field("userLevPref", &AdsSetting::userLevPref)
      .Field("adjustLevelTokenDatas", &AdsSetting::adjustLevelTokenDatas)
      .Field("adLoadingIcon", &AdsSetting::adLoadingIcon);
}

}  // namespace VantorelMonetization::AdsManagement

void FieldCodec<VantorelMonetization::AdsManagement::AdsSetting*, void>::Load(
    VantorelMonetization::AdsManagement::AdsSetting*& v, const nlohmann::json& j, LoadContext& ctx) {
  // An explicit null is accepted and means no configuration, which the ads manager reports when it
  // is created.
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  // A number, array or object is refused here with its JSON kind in the message, before the value
  // is read as a string.
  if (!j.is_string()) ctx.Fail("expected an ads settings name, got " + JsonKind(j));
  v = VantorelMonetization::AdsManagement::AdsSetting::Load(j.get<std::string>());
}
