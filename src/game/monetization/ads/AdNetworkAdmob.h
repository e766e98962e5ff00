#pragma once
// Google AdMob behind the ads manager. Before AdMob starts it may ask an IP-to-country service
// whether the player is in Europe and, there, runs the consent flow. It walks lists of ad-unit
// ids when loads fail and remembers per format which unit it asked for, so revenue reports can
// name it. Every AdMob callback is handed to the main thread before it touches game state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/monetization/ads/config/AdNetworkBase.h"
#include "platform/sim/ads/HttpGetService.h"
#include "platform/sim/ads/MobileAdsService.h"

struct HttpGetResult;

namespace VantorelMonetization::AdsManagement {

class AdsSetting;

// Answers of the richer IP-information services; the country check reads plain text instead.
struct IpInfoData {
  std::string ip, city, region, country;
};
struct LocationInfo {
  std::string country, countryCode;
};

class AdNetworkAdmob : public AdNetworkBase {
 public:
  std::string apiUrl;              // the IP-to-country service; GET <apiUrl>/country
  std::string testDeviceHashedId;  // registered with the consent request when testing
  float countryTimeout = 5;        // seconds

  static void Reflect(Reflector<AdNetworkAdmob>& r);
  void OnDestroy() override;

  void ShowConsentAndInitialize();
  void CheckIfInEEU(const std::string& country);
  void CheckConsent();
  void Initialize() override;

  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void RequestCollapsableBanner();
  void DestroyCollapibleBanner();
  void RequestMrec();
  void ShowMrec();
  void HideMrec();
  void DestroyMrec();
  void RequestInterstitial();
  bool HasInterstitial(bool doRequest) override;
  void ShowInterstitial();
  void RequestRewardedAd();
  bool HasRewarded(bool doRequest) override;
  void ShowRewardedAd();
  void RequestAppOpenAd();
  void LoadNextAppOpen();
  void DestroyAppOpen();
  void ShowAppOpen();

  static bool IsEuropeanCountry(const std::string& code);

  // Run state, for tests and the developer panel.
  int bannerIndex() const { return _bannerIndex; }
  int interIndex() const { return _interIndex; }
  int appOpenIndex() const { return _appOpenIndex; }
  int currentAppOpenLoadingTry() const { return _currentAppOpenLoadingTry; }
  bool countryCheckRunning() const { return _countryCheckRunning; }
  bool hasInterstitialLoaded() const { return static_cast<bool>(_interstitialAd); }
  bool bannerShown() const { return _bannerStatus; }
  bool mrecShown() const { return _mrecStatus; }
  const AdmobImpressionData& interImp() const { return _interImp; }

 private:
  AdsSetting* Settings() const;
  MobileAdsService& Ads() const;
  // Hands an SDK callback to the main thread; dropped if this adapter is gone by then.
  void OnMain(std::function<void()> fn);
  std::string UnitFor(AdType type, const std::vector<std::string>& ids, int index) const;
  MobileAdSize BannerSize() const;
  IEnumerator GetPlayerIP();
  void OnInterstitialLoaded(std::shared_ptr<MobileFullScreenAd> ad, std::optional<MobileAdError> error);
  void OnRewardedLoaded(std::shared_ptr<MobileFullScreenAd> ad, std::optional<MobileAdError> error);
  void OnAppOpenLoaded(std::shared_ptr<MobileFullScreenAd> ad, std::optional<MobileAdError> error);

  std::unique_ptr<MobileBannerView> _bannerView, _collapsableBannerView, _mrecView;
  std::shared_ptr<MobileFullScreenAd> _interstitialAd, _rewardedAd, _appOpenAd;
  int _bannerIndex = 0, _mrecIndex = 0, _interIndex = 0, _rewardIndex = 0, _appOpenIndex = 0;
  bool _mrecStatus = false, _mrecWasActive = false, _loadingAppOpen = false, _bannerStatus = false,
       _bannerWasActive = false, _mIsShowingAppOpenAd = false;
  AdmobImpressionData _bannerImp, _mrecImp, _interImp, _rewardedImp, _appOpenImp, _collapsableBannerImp;
  std::uint8_t _maxAppOpenLoadingTries = 10;
  std::uint8_t _currentAppOpenLoadingTry = 0;

  bool _countryCheckRunning = false;
  std::optional<HttpGetResult> _countryAnswer;  // the country lookup's answer, once it came
  std::uint64_t _interLoad = 0, _rewardLoad = 0, _appOpenLoad = 0;  // answers of replaced loads are dropped
};

}  // namespace VantorelMonetization::AdsManagement
