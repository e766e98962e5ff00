#pragma once
// The one door through which the game asks for ads. It starts Firebase and the two networks in
// order, applies the block flags, availability and the interstitial gap, picks the network for
// each format (falling back to the other), runs the rewarded flow, keeps the banner and the MREC
// apart and shows app-open ads on the first loading screen and on return to the app.
#include <cstdint>
#include <functional>

#include "engine/Engine.h"
#include "game/monetization/events/AdType.h"
#include "game/monetization/events/EventsTrackingTypes.h"

namespace VantorelMonetization::EventsTracking {
class EventsTracker;
}

namespace VantorelMonetization::AdsManagement {

enum class AdSdkType : std::int32_t;
class AdNetworkAdmob;
class AdNetworkAppLovin;
class AdsSetting;

using AdCallLocation = EventsTracking::AdCallLocation;
using OnAdnetworkInit = Event<>;

class AdsManager : public Component {
 public:
  // Scene data.
  Ref<AdNetworkAdmob> admob;
  Ref<AdNetworkAppLovin> applovin;
  AdsSetting* adsSettings = nullptr;  // the run's configuration (null: reported at creation)
  Ref<EventsTracking::EventsTracker> eventsTracker;
  float invokeGapBeforeAutoInterstitialPlay = 0;
  bool playInterstitialAdAfterThisTime = false;
  Event<> beforeAutoInterstitialPlay;
  Event<> onInterstitialDismiss;
  Event<> onRewardedDismiss;

  AdCallLocation lastBannerCallLocation{};
  AdCallLocation lastInterCallLocation{};
  AdCallLocation lastRewardedCallLocation{};
  AdCallLocation lastAppOpenCallLocation{};
  AdCallLocation lastMrecCallLocation{};
  AdCallLocation lastNativeAdCallLocation{};

  float adGapTimer = 0;
  bool adsGapOver = false;

  static inline Ref<AdsManager> Instance;
  static inline bool BlockInterstitials = false;
  static inline bool BlockBanner = false;
  static inline bool BannerIsVisible = false;
  static inline bool MrecIsVisible = false;
  static inline bool CanCheckAdButtonAdAvailability = false;
  static inline bool ShowingAppOpen = false;
  static inline bool isFirstImpressionDone = false;  // read at creation; nothing uses it
  static inline OnAdnetworkInit OnAdmobInitSuccess;
  static inline OnAdnetworkInit OnApplovinInitSuccess;

  static void Reflect(Reflector<AdsManager>& r);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // Called by the game.
  void PlayInterstitialAd(AdCallLocation adCallLocation);
  // `userReward` gets exactly one call with the outcome, unless a rewarded ad is already pending.
  void PlayRewardedAd(AdCallLocation callLocation, std::function<void(bool)> userReward);
  void ShowMrec(AdCallLocation location);
  void HideMrec();
  void DestroyMrec();
  void RepositionMrec(int newPos);  // an AdMob position value
  void ShowBanner(AdCallLocation location);
  void HideBanner();
  void HideAndBlockBanner();
  void DestroyBanner();
  void HideAllBanners(bool applyPreviousStatus, bool callFromAppOpen);
  void ShowAppOpen(AdCallLocation adCallLocation);
  void BlockNextAppOpen();
  void BlockNetwork(AdSdkType sdk);
  void ResetAdTimer();
  int AdsGapTime() const;
  void SetAdsGapTime(int value);
  bool InterstitialAdAvailable();
  bool InterstitialAdAvailableIfNotDoRequest();
  bool RewardedAdAvailable();
  bool RewardedAdAvailableIfNotDoRequest();
  void PauseAdButtonCheck(float seconds);
  // Throws ArgumentOutOfRangeException for CollapsableBanner, TabBanner and Undefined.
  AdCallLocation GetLastCallLocation(AdType adType) const;

  // Called by the adapters.
  void InterstitialDismissed();
  void OnRewardedAdDismissed(bool isCompleted);
  void AppOpenDismissed();
  void CheckFirstTimeAppOpen();
  void CheckShowBannerOnLoad();

  // Delayed calls.
  void EnableAdButtonAdAvailabilityCheck();
  void ReleaseAppOpenAgain();
  void PlayDelayedInterstitial();

  // Run state, readable for tests and the developer panel.
  bool rewardedPending() const { return static_cast<bool>(RewardCompleted); }
  bool canShowNextAppOpen() const { return _canShowNextAppOpen; }

 private:
  IEnumerator InitializeServices();
  void CheckApplovinInitialization();
  void RestartGap();
  void RunAutoInterstitial();
  void SettleRewarded(bool earned);
  void FinishRewarded(bool earned);
  IEnumerator SettleRewardedAfterClose(std::uint64_t ticket);
  IEnumerator RewardedWatchdog(std::uint64_t ticket, float seconds, bool onlyIfNeverOpened);

  float _rewardedAdStartTime = 0;
  bool _mostFrequentRewardWatched = false;
  bool _canShowNextAppOpen = false;
  bool _showAppOpenOnLoad = false;
  std::int32_t _defaultSleepTimeout = 0;
  std::function<void(bool)> RewardCompleted;

  bool _firstAppOpenCheckDone = false;
  std::uint64_t _rewardedTicket = 0;  // which rewarded show the pending callback belongs to
  bool _rewardedShowing = false;      // a rewarded ad is on screen and its outcome pending
  bool _rewardedOpened = false;       // it took the foreground (the app was paused)
  bool _rewardedCloseSeen = false;    // its close came; waiting briefly for a late grant
};

}  // namespace VantorelMonetization::AdsManagement
