/*
 * Defines the abstract boundary between the game and the mediation SDK: requests go in through
 * virtual methods that return nothing, and outcomes come back through public events or the
 * readiness queries. Full-screen formats are loaded, checked and shown; banners and MRecs are
 * created, shown or hidden, and destroyed. Both are addressed by a unit string.
 */
#pragma once
// The surface of the AppLovin MAX mediation SDK the game uses. Callbacks arrive on the main
// thread from the frame loop.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "platform/sim/analytics/AnalyticsRecords.h"

// Positions as MAX numbers them (banners and other ad views share the set).
enum class MaxSdkPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

class MaxSdkService {
 public:
  using AdEvent = Event<const std::string&, const MaxAdInfo&>;
  struct FormatEvents {
    AdEvent OnAdLoadedEvent;
    AdEvent OnAdHiddenEvent;
    AdEvent OnAdRevenuePaidEvent;
    AdEvent OnAdReceivedRewardEvent;  // rewarded only
    AdEvent OnAdDisplayFailedEvent;
  };

  // AdServices deletes implementations through a pointer to this class, which needs a virtual
  // destructor.
  virtual ~MaxSdkService() = default;

  Event<> OnSdkInitializedEvent;
  // The events live inside the service object, so subscriptions belong to one instance and must be
  // made again when the service is replaced.
  FormatEvents Banner, MRec, Interstitial, Rewarded, AppOpen;

  virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  virtual void CreateBanner(const std::string& unit, MaxSdkPosition position) = 0;
  virtual void SetBannerWidth(const std::string& unit, float width) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;
  virtual void DestroyBanner(const std::string& unit) = 0;

  virtual void CreateMRec(const std::string& unit, MaxSdkPosition position) = 0;
  virtual void CreateMRec(const std::string& unit, float x, float y) = 0;  // density points
  virtual void ShowMRec(const std::string& unit) = 0;
  virtual void HideMRec(const std::string& unit) = 0;
  virtual void DestroyMRec(const std::string& unit) = 0;

  virtual void LoadInterstitial(const std::string& unit) = 0;
  // Loading returns nothing and FormatEvents has no event for a failed load, so this query is how
  // a caller learns that no ad is there to show.
  virtual bool IsInterstitialReady(const std::string& unit) const = 0;
  virtual void ShowInterstitial(const std::string& unit) = 0;
  virtual void LoadRewardedAd(const std::string& unit) = 0;
  virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
  virtual void ShowRewardedAd(const std::string& unit) = 0;
  virtual void LoadAppOpenAd(const std::string& unit) = 0;
  virtual bool IsAppOpenAdReady(const std::string& unit) const = 0;
  virtual void ShowAppOpenAd(const std::string& unit) = 0;

  // Turns pixels into the density points that CreateMRec takes: at a density of 3, 300 pixels are
  // 100 points.
  virtual float GetScreenDensity() const = 0;
};
