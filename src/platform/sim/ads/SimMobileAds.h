/*
 * Declares the simulated Mobile Ads service and the consent service that goes with it. Both
 * deliver their answers through a SimAdNetwork, the first shared with the banners and ads it
 * creates, the second private and used as a timer. Accessors for the network, the last requests
 * and the open form let outside code look at the state and steer it.
 */
#pragma once
// AdMob on the simulated network "admob", and the consent platform's simulated form.
#include <memory>

#include "platform/sim/ads/MobileAdsService.h"
#include "platform/sim/ads/SimAdNetwork.h"

class SimAdOverlay;

class SimMobileAds : public MobileAdsService {
 public:
  SimMobileAds(const SimNetworkConfig& config, std::uint32_t seed);
  // Defined in the source file, as is SimConsent's destructor; that one needs the full
  // SimAdOverlay type, which is only forward-declared here.
  ~SimMobileAds() override;

  void Initialize(std::function<void()> onComplete) override;
  void SetRequestConfiguration() override {}
  std::unique_ptr<MobileBannerView> CreateBannerView(const std::string& unit, MobileAdSize size,
                                                     MobileAdPosition position) override;
  void LoadInterstitialAd(const std::string& unit, const MobileAdRequest& request, MobileAdLoaded done) override;
  void LoadRewardedAd(const std::string& unit, const MobileAdRequest& request, MobileAdLoaded done) override;
  void LoadAppOpenAd(const std::string& unit, const MobileAdRequest& request, MobileAdLoaded done) override;
  void RunOnMainThread(std::function<void()> fn) override;

  SimAdNetwork& network() { return *network_; }
  // Extras of the last banner request (the collapsible banner's), for tests.
  const MobileAdRequest& lastBannerRequest() const { return lastBannerRequest_; }

 private:
  // Lets a banner record its load request in lastBannerRequest_; MREC-sized views do not record
  // theirs.
  friend class SimMobileBanner;
  void LoadFullScreen(SimAdFormat format, const std::string& unit, MobileAdLoaded done);
  // Shared so that banners and loaded ads can go on using the network after this object is gone.
  std::shared_ptr<SimAdNetwork> network_;
  MobileAdRequest lastBannerRequest_;
};

class SimConsent : public ConsentService {
 public:
  SimConsent(const SimConsentConfig& config, std::uint32_t seed);
  ~SimConsent() override;
  void Update(const ConsentRequestParameters& request,
              std::function<void(std::optional<ConsentFormError>)> done) override;
  // False until an Update has succeeded, even if the configuration offers a form.
  bool IsConsentFormAvailable() const override { return updated_ && config_.formAvailable; }
  ConsentStatus consentStatus() const override { return status_; }
  void LoadForm(std::function<void(bool, std::optional<ConsentFormError>)> done) override;
  void ShowForm(std::function<void(std::optional<ConsentFormError>)> dismissed) override;
  // The open form's answer, as the player's button would give it.
  void Answer(bool consented);
  bool formShowing() const { return form_ != nullptr; }
  // Recorded as soon as Update is called, before its answer and even if that answer is an error.
  const ConsentRequestParameters& lastRequest() const { return lastRequest_; }

 private:
  SimConsentConfig config_;
  SimAdNetwork clock_;  // its scheduler delivers the answers
  ConsentStatus status_ = ConsentStatus::Unknown;
  // Set by the first successful Update and not cleared by a later failed one.
  bool updated_ = false;
  ConsentRequestParameters lastRequest_;
  // Non-null exactly while the form is open; formShowing and Answer rely on that.
  std::unique_ptr<SimAdOverlay> form_;
  std::function<void(std::optional<ConsentFormError>)> dismissed_;
};
