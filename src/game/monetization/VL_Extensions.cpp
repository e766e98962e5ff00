/*
 * Backs the helpers that the ad code shares. The two log calls depend on the configuration stored
 * by SetAdsSettings and stay silent until it is set, so the ads manager must hand it over before
 * it expects output. The other helpers hold no state in memory: they turn device data, consent
 * strings or event parameters into the form a service or a log line needs.
 */
#include "game/monetization/VL_Extensions.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "game/addons/PrefsKeys.h"
#include "game/monetization/ads/config/AdsSetting.h"
#include "platform/services/Platform.h"
#include "platform/sim/analytics/AnalyticsServices.h"
#include "platform/store/PlayerPrefs.h"

namespace VantorelMonetization {

namespace {
// Borrowed pointer: nothing here frees it, so the configuration has to outlive the log calls or be
// replaced with null first.
const AdsManagement::AdsSetting* g_settings = nullptr;
}

void VL_Extensions::SetAdsSettings(const AdsManagement::AdsSetting* settings) { g_settings = settings; }
const AdsManagement::AdsSetting* VL_Extensions::AdsSettings() { return g_settings; }

bool VL_Extensions::InternetAvailable() {
  return Platform::internetReachability() != NetworkReachability::NotReachable;
}

bool VL_Extensions::ShowAppOpenAfterwards() {
  // The presence of the key decides, not its value; storing 0 would count as done just the same.
  if (PlayerPrefs::HasKey(AddOns::PrefsKeys::ShowAppOpenAfterwards)) return true;
  PlayerPrefs::SetInt(AddOns::PrefsKeys::ShowAppOpenAfterwards, 1);
  return false;
}

float VL_Extensions::RamSize() {
  // Dividing by 102.4 counts tenths of 1024 MB, which are then rounded up: 5600 MB gives 54.69, so
  // 55 tenths and a result of 5.5.
  const float tenths = std::ceil(static_cast<float>(Platform::MemoryInfo().systemMemorySizeMB()) / 102.4f);
  return tenths / 10.0f;
}

void VL_Extensions::LogDebug(std::string_view message) {
  if (!g_settings || !g_settings->debugLogs) return;
  Debug::Log(message);
  if (g_settings->showDebugOnToast) ShowAndroidToast(message);
}

void VL_Extensions::LogError(std::string_view message) {
  if (!g_settings || !g_settings->debugLogs) return;
  Debug::LogError(message);
}

void VL_Extensions::ShowAndroidToast(std::string_view message, bool /*logOnDebug*/) {
  Platform::ShowToast(std::string(message));
}

std::string VL_Extensions::GetAdmobTestID(AdType type) {
  switch (type) {
    case AdType::Banner:
    case AdType::Mrec:
      return "ca-app-pub-3940256099942544/6300978111";
    case AdType::Interstitial:
      return "ca-app-pub-3940256099942544/1033173712";
    case AdType::Rewarded:
      return "ca-app-pub-3940256099942544/5224354917";
    case AdType::AppOpen:
      return "ca-app-pub-3940256099942544/3419835294";
    case AdType::NativeAd:
      return "ca-app-pub-3940256099942544/2247696110";
    default:
      // An empty id makes a request in AdNetworkAdmob return before it touches its current ad.
      return {};
  }
}

void VL_Extensions::SendFirebaseConsentDetail(std::string_view ad_Personalization) {
  // Exact comparison with "1": an empty string or any other text means denied.
  const FirebaseConsentStatus status =
      ad_Personalization == "1" ? FirebaseConsentStatus::Granted : FirebaseConsentStatus::Denied;
  AnalyticsServices::Firebase().SetConsent(
      {{FirebaseConsentType::AnalyticsStorage, status}, {FirebaseConsentType::AdStorage, status}});
}

void VL_Extensions::UpdateAdjustConsentOptions(std::string_view isEurArea, std::string_view isAdsPersonalized,
                                               std::string_view isAdUserData) {
  AdjustThirdPartySharing sharing;  // no enabled/disabled value
  sharing.addGranularOption("google_dma", "eea", std::string(isEurArea));
  sharing.addGranularOption("google_dma", "ad_personalization", isAdsPersonalized == "1" ? "1" : "0");
  sharing.addGranularOption("google_dma", "ad_user_data", isAdUserData == "1" ? "1" : "0");
  AnalyticsServices::Adjust().TrackThirdPartySharing(sharing);
}

std::string VL_Extensions::DictionaryToString(const EventsTracking::EventParameters& map) {
  std::string body;
  for (const auto& [key, value] : map) {
    body += key;
    body += " : ";
    std::visit(
        [&body](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // Doubles go through fmt because std::to_string would print six decimals: 0.5 stays
          // "0.5" instead of "0.500000".
          if constexpr (std::is_same_v<V, std::string>)
            body += v;
          else if constexpr (std::is_same_v<V, double>)
            body += fmt::format("{}", v);
          else
            body += std::to_string(v);
        },
        value);
    // The separator follows the last pair too, so the loop below cuts it off again; commas or
    // spaces that end the last value go with it. An empty map gives "{}".
    body += ", ";
  }
  while (!body.empty() && (body.back() == ',' || body.back() == ' ')) body.pop_back();
  return "{" + body + "}";
}

}  // namespace VantorelMonetization
