#pragma once
// Base of the two network adapters. It owns the records every revenue report rewrites in place
// (so a report carries earlier values in the fields it does not set), the two delay signals
// that revenue follow-ups and reward callbacks wait for, and the paid-ad counters both adapters
// share.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "game/monetization/ads/config/AdSdkType.h"
#include "game/monetization/ads/config/AdmobImpressionData.h"
#include "game/monetization/ads/config/DelaySignal.h"
#include "game/monetization/events/EventParameters.h"
#include "game/monetization/events/EventsTrackingTypes.h"
#include "platform/sim/analytics/AnalyticsRecords.h"

namespace VantorelMonetization::AdsManagement {

class AdNetworkBase : public Component {
 public:
  static constexpr double kAnalyticsEventDelay = 1.5;  // seconds after the adapter was made
  static constexpr double kRewardDelay = 0.5;

  AdNetworkBase();

  bool isInitialized = false;
  AdjustAdRevenue _AdjustAdRevenue;
  // "ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency".
  std::vector<FirebaseParameter> Parameters;
  double revValue = 0;
  // The ByteBrew "adImpressionCompleted" record.
  EventsTracking::EventParameters perameterDictionary;
  const DelaySignal AnalyticsEventThread{kAnalyticsEventDelay};
  const DelaySignal RewardThread{kRewardDelay};

  // Ads paid for in this run, in total and per AdType index.
  static inline std::int32_t _adCount = 0;
  static inline std::vector<std::int32_t> _adCountsPerType;

  // Where the game last asked for a format; the ads manager installs its own lookup. Without
  // one every report says "none".
  using CallLocationLookup = std::function<EventsTracking::AdCallLocation(AdType)>;
  static void SetCallLocationLookup(CallLocationLookup lookup);

  static void Reflect(Reflector<AdNetworkBase>& r);

  virtual void Initialize() = 0;
  virtual bool HasInterstitial(bool doRequest) = 0;
  virtual bool HasRewarded(bool doRequest) = 0;

  // Revenue reports to Firebase, Adjust and ByteBrew.
  // AdMob interstitial, rewarded, app-open, MREC and collapsible banner.
  void ReportRevenue_Admob(const AdValue& adValue, const AdmobImpressionData& data);
  // AdMob standard banner: the follow-up does not wait for the signal.
  void ReportRevenue_AdmobBanner(const AdValue& adValue, const AdmobImpressionData& data);
  // Any MAX format.
  void ReportRevenue_Applovin(const std::string& adUnitId, const MaxAdInfo& adInfo);

  // The location a report carries for a type. The collapsible and tab banners are banners and
  // report the banner's location; Undefined reports None.
  static EventsTracking::AdCallLocation ReportLocation(AdType adType);

 protected:
  // For an adapter's Initialize: the revenue records with this network's start values, and a
  // new zeroed per-type count (so the second adapter to initialise resets the counts).
  void CreateRevenueRecords(AdSdkType network);
  // Runs `work` on the main thread once `signal` has completed, at the earliest the next frame;
  // dropped if this adapter is destroyed first.
  void AfterSignal(const DelaySignal& signal, std::function<void()> work);

 private:
  void CountPaidAd(AdType adType);
  void FillImpressionRecord(double value, const std::string& network, const std::string& location,
                            std::int32_t typeCount, const std::string& type);
  void SendImpressionRecord();
};

}  // namespace VantorelMonetization::AdsManagement
