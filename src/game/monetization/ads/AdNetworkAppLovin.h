#pragma once
// AppLovin MAX behind the ads manager: starts MAX with the configured key, creates every format
// once MAX is ready, answers availability, shows and hides, and turns MAX's callbacks into the
// manager's. Reward outcomes and revenue follow-ups wait for the delay signals.
#include <string>

#include "game/monetization/ads/config/AdNetworkBase.h"

#include "platform/sim/ads/MaxSdkService.h"

namespace VantorelMonetization::AdsManagement {

class AdsSetting;

class AdNetworkAppLovin : public AdNetworkBase {
 public:
  static void Reflect(Reflector<AdNetworkAppLovin>& r);
  void OnDisable() override;
  void OnDestroy() override;

  void Initialize() override;
  void AssignIDs();
  void OnMaxInitialized();
  void InitializeBanner();
  void InitializeMRec();
  void InitializeAppOpen();
  void LoadAppOpen();
  void InitializeRewardedAds();
  void InitializeInterstitialAds();
  void RequestInterstitial();
  bool HasInterstitial(bool doRequest) override;
  void ShowInterstitial();
  void RequestRewardedAd();
  bool HasRewarded(bool doRequest) override;
  void ShowRewardedAd();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void ShowMrec();
  void HideMrec();
  void DestroyMrec();
  void ShowAppOpen();

  // The custom MREC point, in density points (see InitializeMRec).
  static Vector2 CustomMrecPoint(float px, float py, float screenWidth, float screenHeight, float density,
                                 float safeAreaHeight);

  bool bannerShown() const { return _bannerStatus; }
  bool mrecShown() const { return _mrecStatus; }
  const std::string& lastBannerLoadedNetwork() const { return _lastBannerLoadedNetwork; }

 private:
  AdsSetting* Settings() const;
  MaxSdkService& Max() const;
  void Watch(MaxSdkService::AdEvent& event, std::function<void(const std::string&, const MaxAdInfo&)> fn);
  void Unsubscribe();

  std::string _interstitialID, _rewardedID, _bannerID, _appOpenID, _mrecID;
  bool _bannerStatus = false;
  bool _mrecStatus = false;
  std::string _lastBannerLoadedNetwork = "Undefined";
  std::string _lastMrecLoadedNetwork = "Undefined";
  bool _initSubscribed = false;
  // MAX callback subscriptions, removed when this adapter goes.
  std::vector<std::pair<MaxSdkService::AdEvent*, int>> _tokens;
};

}  // namespace VantorelMonetization::AdsManagement
