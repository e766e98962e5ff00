#pragma once
// The monetization library's static helpers: reachability, the app-open gate of the install,
// device memory, its own debug log with optional toasts, Google's sample ad-unit ids, the
// consent hand-over to the analytics services and a few text forms.
#include <string>
#include <string_view>

#include "game/monetization/events/AdType.h"
#include "game/monetization/events/EnumText.h"
#include "game/monetization/events/EventParameters.h"

namespace VantorelMonetization {

namespace AdsManagement {
class AdsSetting;
}

class VL_Extensions {
 public:
  // Build flags of the shipped configuration.
  static constexpr bool AndroidPlatform = true;
  static constexpr bool IOSPlatform = false;
  static constexpr bool NotEditor = true;
  static constexpr bool InEditor = false;

  // The configuration whose `debugLogs` and `showDebugOnToast` switches govern the log; the ads
  // manager hands it over at creation. Without one, nothing is logged.
  static void SetAdsSettings(const AdsManagement::AdsSetting* settings);
  static const AdsManagement::AdsSetting* AdsSettings();

  // Any network reachability at all; no connection is tried.
  static bool InternetAvailable();
  // False exactly once per install: the first call stores the key "ShowAppOpenAfterwards".
  static bool ShowAppOpenAfterwards();
  // Device memory in GB, one decimal, rounded up (1536 MB -> 1.5).
  static float RamSize();

  static void LogDebug(std::string_view message);
  static void LogError(std::string_view message);
  // A short toast; `logOnDebug` has no effect.
  static void ShowAndroidToast(std::string_view message, bool logOnDebug = false);

  // Google's published sample unit for the format, empty for formats that have none.
  static std::string GetAdmobTestID(AdType type);

  // Consent: both Firebase consent types granted when the argument is "1", else denied.
  static void SendFirebaseConsentDetail(std::string_view ad_Personalization);
  // The Google DMA options handed to Adjust: "eea" passed through, the other two "1" when their
  // argument is "1", else "0".
  static void UpdateAdjustConsentOptions(std::string_view isEurArea, std::string_view isAdsPersonalized,
                                         std::string_view isAdUserData);

  static std::string FirstLetterSmall(std::string_view text) { return EventsTracking::FirstLetterSmall(text); }
  static std::string FirstLetterCapital(std::string_view text) {
    return EventsTracking::FirstLetterCapital(text);
  }
  template <NamedEnum E>
  static int EnumIndex(E value) {
    return EventsTracking::EnumIndex(value);
  }
  // "{key : value, key : value}".
  static std::string DictionaryToString(const EventsTracking::EventParameters& map);
};

}  // namespace VantorelMonetization
