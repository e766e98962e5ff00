// The revenue reports an adapter sends when an ad is paid for: Firebase "ad_impression" at once
// (when Firebase is up), then — after the adapter's analytics signal, except for the AdMob
// standard banner — Adjust's ad revenue, the shared counters and ByteBrew's
// "adImpressionCompleted". The records are the adapter's own and are rewritten in place.
#include "engine/data/Reflect.h"
#include "game/addons/PrefsKeys.h"
#include "game/monetization/VL_Extensions.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/ads/config/AdNetworkBase.h"
#include "game/monetization/events/EnumText.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/monetization/events/ServiceParams.h"
#include "platform/sim/analytics/AnalyticsServices.h"
#include "platform/store/PlayerPrefs.h"

namespace VantorelMonetization::AdsManagement {

using EventsTracking::EventsTracker;
using EventsTracking::FirstLetterSmall;

namespace {

// Micros to the currency unit in 32-bit float arithmetic, as the network's own SDK does it
// (1 234 567 micros -> 1.2345670461654663).
double MicrosToValue(std::int64_t micros) {
  // A float holds every whole number only up to 16,777,216, so larger micros amounts may already
  // be rounded before the division.
  const float value = static_cast<float>(micros) / 1000000.0f;
  return static_cast<double>(value);
}

// Replaces the value of the first entry with this name, or appends a new one. Entries that a
// report does not set keep their last value: the MAX report never sets "currency", so it relies on
// the "USD" from CreateRevenueRecords.
void SetParameter(std::vector<FirebaseParameter>& parameters, const char* name, AnalyticsValue value) {
  for (auto& p : parameters)
    if (p.name == name) {
      p.value = std::move(value);
      return;
    }
  parameters.push_back({name, std::move(value)});
}

// The comparison is exact and case-sensitive, because MAX's format texts differ from the enum's
// names: "INTER" gives Interstitial and "LEADER" gives TabBanner. Any other text gives nullopt,
// which the caller has to handle.
std::optional<AdType> AdTypeOfMaxFormat(const std::string& format) {
  static const std::pair<const char*, AdType> table[] = {
      {"BANNER", AdType::Banner},       {"MREC", AdType::Mrec},
      {"INTER", AdType::Interstitial},  {"REWARDED", AdType::Rewarded},
      {"APPOPEN", AdType::AppOpen},     {"native_ad", AdType::NativeAd},
      {"collapsable_banner", AdType::CollapsableBanner}, {"LEADER", AdType::TabBanner},
  };
  for (const auto& [text, type] : table)
    if (format == text) return type;
  return std::nullopt;
}

// Without a tracker the play time is reported as 0, so a report can still go out.
std::int32_t TotalPlayTime() {
  return EventsTracker::Instance ? EventsTracker::Instance->totalPlayTime() : 0;
}

}  // namespace

// Reads _adCount directly but takes the type's count as an argument, so CountPaidAd has to run
// first for both to include the current ad. If two banners were paid for and an MREC follows, the
// record says adCount 3 and adTypeCount 1.
void AdNetworkBase::FillImpressionRecord(double value, const std::string& network, const std::string& location,
                                         std::int32_t typeCount, const std::string& type) {
  perameterDictionary.Add("level", PlayerPrefs::GetInt(AddOns::PrefsKeys::Level, 0))
      .Add("currencyBalanceCash", PlayerPrefs::GetInt(AddOns::PrefsKeys::Coins, 0))
      .Add("playtime", TotalPlayTime())
      .Add("revenue", value);
  if (!network.empty()) perameterDictionary.Add("network", network);
  perameterDictionary.Add("location", location)
      .Add("adCount", _adCount)
      .Add("adTypeCount", typeCount)
      .Add("type", type);
}

void AdNetworkBase::SendImpressionRecord() {
  // Tested only at sending time, so the counters and the record advance even when ByteBrew is not
  // up or the game runs in the editor.
  if (!AnalyticsServices::ByteBrew().IsInitialized() || !VL_Extensions::NotEditor) return;
  const AnalyticsParams params = EventsTracking::ToServiceParams(perameterDictionary);
  AnalyticsServices::ByteBrew().NewCustomEvent("adImpressionCompleted", &params);
}

// Gives 0 for a type without an index or a vector not yet sized, instead of reading out of bounds.
static std::int32_t CountOf(AdType type) {
  const int i = EventsTracking::EnumIndex(type);
  return i >= 0 && static_cast<size_t>(i) < AdNetworkBase::_adCountsPerType.size()
             ? AdNetworkBase::_adCountsPerType[static_cast<size_t>(i)]
             : 0;
}

void AdNetworkBase::ReportRevenue_Admob(const AdValue& adValue, const AdmobImpressionData& data) {
  const double value = MicrosToValue(adValue.Value);
  const std::string currency = adValue.CurrencyCode;
  // An ad paid for before Firebase is ready gets no "ad_impression" later, as nothing is queued.
  // The follow-up below runs either way.
  if (FirebaseManager::IsInitialized) {
    SetParameter(Parameters, "ad_unit_name", data.adUnit);
    SetParameter(Parameters, "ad_format", "Admob_" + EnumName(data.adType));
    SetParameter(Parameters, "value", value);
    SetParameter(Parameters, "currency", currency);
    AnalyticsServices::Firebase().LogEvent("ad_impression", &Parameters);
  }
  const AdType type = data.adType;
  // Value, currency and type are captured as copies because the references passed in may be gone
  // when the signal completes. The signal counts from the adapter's creation, not from the
  // payment: an ad paid for 0.9 s after creation waits about 0.6 s, and one paid for at 10 s waits
  // only for the next frame.
  AfterSignal(AnalyticsEventThread, [this, value, currency, type] {
    _AdjustAdRevenue.setRevenue(value, currency);
    _AdjustAdRevenue.adRevenueNetwork = "Simple_Admob";
    AnalyticsServices::Adjust().TrackAdRevenue(_AdjustAdRevenue);
    CountPaidAd(type);
    FillImpressionRecord(value, "Simple_Admob", FirstLetterSmall(ReportLocation(type)), CountOf(type),
                         FirstLetterSmall(type));
    SendImpressionRecord();
  });
}

// Everything is sent before this returns, so the caller's references stay valid throughout and
// nothing needs copying.
void AdNetworkBase::ReportRevenue_AdmobBanner(const AdValue& adValue, const AdmobImpressionData& data) {
  const double value = MicrosToValue(adValue.Value);
  if (FirebaseManager::IsInitialized) {
    SetParameter(Parameters, "ad_unit_name", data.adUnit);
    SetParameter(Parameters, "ad_format", "Admob_" + EnumName(data.adType));
    SetParameter(Parameters, "value", value);
    SetParameter(Parameters, "currency", adValue.CurrencyCode);
    AnalyticsServices::Firebase().LogEvent("ad_impression", &Parameters);
  }
  _AdjustAdRevenue.setRevenue(value, adValue.CurrencyCode);
  _AdjustAdRevenue.adRevenueNetwork = "Simple_Admob";
  AnalyticsServices::Adjust().TrackAdRevenue(_AdjustAdRevenue);
  // The record below reads the Banner count, which includes this ad only when data.adType is
  // Banner.
  CountPaidAd(data.adType);
  // "network" keeps whatever the record last held.
  FillImpressionRecord(value, "", "banner", CountOf(AdType::Banner), "banner");
  SendImpressionRecord();
}

// MAX delivers revenue in whole currency units as a double, so unlike the AdMob reports there is
// no conversion from micros.
void AdNetworkBase::ReportRevenue_Applovin(const std::string& adUnitId, const MaxAdInfo& adInfo) {
  (void)adUnitId;  // the ad info names its own unit
  if (FirebaseManager::IsInitialized) {
    SetParameter(Parameters, "ad_source", adInfo.NetworkName);
    SetParameter(Parameters, "ad_unit_name", adInfo.AdUnitIdentifier);
    SetParameter(Parameters, "ad_format", adInfo.AdFormat);
    SetParameter(Parameters, "value", adInfo.Revenue);
    AnalyticsServices::Firebase().LogEvent("ad_impression", &Parameters);
  }
  // The whole ad info is copied, since the follow-up needs its network, format, unit and revenue
  // after this call has returned.
  AfterSignal(AnalyticsEventThread, [this, info = adInfo] {
    _AdjustAdRevenue.setRevenue(info.Revenue, "USD");
    _AdjustAdRevenue.adRevenueNetwork = info.NetworkName;
    // A format "INTER" with unit "abc" becomes "INTER_abc".
    _AdjustAdRevenue.adRevenueUnit = info.AdFormat + "_" + info.AdUnitIdentifier;
    AnalyticsServices::Adjust().TrackAdRevenue(_AdjustAdRevenue);
    const std::optional<AdType> type = AdTypeOfMaxFormat(info.AdFormat);
    // Adjust has already received the revenue by now. An unknown format stops only the counters
    // and the ByteBrew event, both of which need an ad type.
    if (!type) {
      VL_Extensions::LogError("Applovin Max Adformat: " + info.AdFormat +
                              " wasn't converted to any given Custom AdType");
      return;
    }
    CountPaidAd(*type);
    FillImpressionRecord(info.Revenue, info.NetworkName, FirstLetterSmall(ReportLocation(*type)),
                         CountOf(*type), FirstLetterSmall(*type));
    SendImpressionRecord();
  });
}

}  // namespace VantorelMonetization::AdsManagement
