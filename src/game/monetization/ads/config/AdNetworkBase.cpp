/*
 * Prepares what a revenue report starts from and supplies the steps that the reports share.
 * CreateRevenueRecords fills the Firebase, Adjust and ByteBrew records with one network's start
 * values, and later reports overwrite single fields of them. AfterSignal postpones work,
 * CountPaidAd advances the static counters, and ReportLocation turns an ad type into the place
 * reported with it.
 */
#include "game/monetization/ads/config/AdNetworkBase.h"

#include "engine/data/Reflect.h"
#include "game/addons/PrefsKeys.h"
#include "game/monetization/ads/config/SignalWaits.h"
#include "game/monetization/events/EnumText.h"
#include "platform/store/PlayerPrefs.h"

namespace VantorelMonetization::AdsManagement {

using EventsTracking::AdCallLocation;

namespace {
// The function-local static is built on first use, so installing a lookup does not depend on the
// order in which static objects are constructed.
AdNetworkBase::CallLocationLookup& Lookup() {
  static AdNetworkBase::CallLocationLookup lookup;
  return lookup;
}
}  // namespace

AdNetworkBase::AdNetworkBase() = default;

void AdNetworkBase::Reflect(Reflector<AdNetworkBase>& r) {
  r.Field("isInitialized", &AdNetworkBase::isInitialized);
}

void AdNetworkBase::SetCallLocationLookup(CallLocationLookup lookup) { Lookup() = std::move(lookup); }

AdCallLocation AdNetworkBase::ReportLocation(AdType adType) {
  // The ads manager's GetLastCallLocation throws for all three types handled here, so they are
  // mapped or answered before the lookup runs.
  switch (adType) {
    case AdType::CollapsableBanner:
    case AdType::TabBanner:
      adType = AdType::Banner;
      break;
    case AdType::Undefined:
      return AdCallLocation::None;
    default:
      break;
  }
  return Lookup() ? Lookup()(adType) : AdCallLocation::None;
}

void AdNetworkBase::CreateRevenueRecords(AdSdkType network) {
  const bool admob = network == AdSdkType::Admob;
  _AdjustAdRevenue = AdjustAdRevenue{};
  _AdjustAdRevenue.source = admob ? "admob_sdk" : "applovin_max_sdk";
  Parameters = {
      {"ad_platform", std::string(admob ? "Admob" : "AppLovin")},
      {"ad_source", std::string(admob ? "Simple Admob" : "default")},
      {"ad_unit_name", std::string("default")},
      {"ad_format", std::string("default")},
      {"value", revValue},
      {"currency", std::string("USD")},
  };
  // Must come before the record below, which indexes the Banner entry. The total _adCount is not
  // reset with it.
  _adCountsPerType.assign(EventsTracking::EnumCount<AdType>(), 0);
  perameterDictionary = EventsTracking::EventParameters{};
  perameterDictionary.Add("level", PlayerPrefs::GetInt(AddOns::PrefsKeys::Level, 0))
      .Add("currencyBalanceCash", PlayerPrefs::GetInt(AddOns::PrefsKeys::Coins, 0))
      .Add("playtime", EventsTracking::EventValue(std::int32_t(0)))
      .Add("revenue", revValue)
      .Add("network", admob ? "Simple_Admob" : "Applovin")
      .Add("location", "banner")
      .Add("adCount", _adCount)
      .Add("adTypeCount", _adCountsPerType[static_cast<size_t>(AdType::Banner)])
      .Add("type", "banner");
}

void AdNetworkBase::AfterSignal(const DelaySignal& signal, std::function<void()> work) {
  SignalWaits::After(signal, this, std::move(work));
}

void AdNetworkBase::CountPaidAd(AdType adType) {
  ++_adCount;
  const int i = EventsTracking::EnumIndex(adType);
  // Covers a paid ad counted before CreateRevenueRecords has sized the vector.
  if (_adCountsPerType.size() < static_cast<size_t>(EventsTracking::EnumCount<AdType>()))
    _adCountsPerType.resize(EventsTracking::EnumCount<AdType>(), 0);
  // A type without an index raises only the total.
  if (i >= 0) ++_adCountsPerType[static_cast<size_t>(i)];
}

}  // namespace VantorelMonetization::AdsManagement
