#pragma once
// The surface of Google's mobile ads SDK (AdMob) and its consent platform (UMP) that the game
// uses. As on a phone, callbacks may come from the SDK's own context; the adapter hands each one
// to RunOnMainThread before it touches game state.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "platform/sim/analytics/AnalyticsRecords.h"

enum class MobileAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct MobileAdSize {
  int width = 320;
  int height = 50;
  static constexpr int kFullWidth = -1;
  // The anchored adaptive banner for the current (portrait) orientation at `width` dp.
  static MobileAdSize AnchoredAdaptive(int width) { return {width, 50}; }
  static MobileAdSize MediumRectangle() { return {300, 250}; }
};

struct MobileAdRequest {
  std::map<std::string, std::string> extras;
};

struct MobileAdError {
  int code = 0;
  std::string message;
};

class MobileBannerView {
 public:
  virtual ~MobileBannerView() = default;
  Event<> OnBannerAdLoaded;
  Event<const MobileAdError&> OnBannerAdLoadFailed;
  Event<const AdValue&> OnAdPaid;
  virtual void LoadAd(const MobileAdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual MobileAdSize size() const = 0;
};

class MobileFullScreenAd {
 public:
  virtual ~MobileFullScreenAd() = default;
  Event<> OnAdFullScreenContentOpened;
  Event<const MobileAdError&> OnAdFullScreenContentFailed;
  Event<> OnAdFullScreenContentClosed;
  Event<const AdValue&> OnAdPaid;
  virtual bool CanShowAd() const = 0;
  virtual void Show(std::function<void()> onUserEarnedReward = {}) = 0;
  virtual void Destroy() = 0;
  virtual std::string ResponseInfo() const = 0;
};

using MobileAdLoaded = std::function<void(std::shared_ptr<MobileFullScreenAd>, std::optional<MobileAdError>)>;

class MobileAdsService {
 public:
  virtual ~MobileAdsService() = default;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual void SetRequestConfiguration() = 0;
  virtual std::unique_ptr<MobileBannerView> CreateBannerView(const std::string& unit, MobileAdSize size,
                                                             MobileAdPosition position) = 0;
  virtual void LoadInterstitialAd(const std::string& unit, const MobileAdRequest& request, MobileAdLoaded done) = 0;
  virtual void LoadRewardedAd(const std::string& unit, const MobileAdRequest& request, MobileAdLoaded done) = 0;
  virtual void LoadAppOpenAd(const std::string& unit, const MobileAdRequest& request, MobileAdLoaded done) = 0;
  // The SDK's main-thread executor: runs `fn` on the main thread at the next frame.
  virtual void RunOnMainThread(std::function<void()> fn) = 0;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ConsentStatusName(ConsentStatus status);

struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
  int DebugGeography = 0;
  std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentFormError {
  std::string Message;
};

class ConsentService {
 public:
  virtual ~ConsentService() = default;
  virtual void Update(const ConsentRequestParameters& request,
                      std::function<void(std::optional<ConsentFormError>)> done) = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual ConsentStatus consentStatus() const = 0;
  virtual void LoadForm(std::function<void(bool loaded, std::optional<ConsentFormError>)> done) = 0;
  virtual void ShowForm(std::function<void(std::optional<ConsentFormError>)> dismissed) = 0;
};
