/*
 * Declares the MAX-style service on top of one simulated network. The public calls for
 * interstitial, rewarded and app-open ads are thin wrappers that pass their format to the shared
 * Load, Ready and Show. Banner and MREC calls work on view ids instead. Events come from the base
 * class, and the callbacks given to the network capture this object.
 */
#pragma once
// MAX on the simulated network "applovin".
#include <map>

#include "platform/sim/ads/MaxSdkService.h"
#include "platform/sim/ads/SimAdNetwork.h"

class SimMaxSdk : public MaxSdkService {
 public:
  SimMaxSdk(const SimNetworkConfig& config, std::uint32_t seed);

  void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return network_.initialized(); }

  void CreateBanner(const std::string& unit, MaxSdkPosition position) override;
  void SetBannerWidth(const std::string& unit, float width) override;
  // Accepted and ignored: the simulated view takes no background color from here.
  void SetBannerBackgroundColor(const std::string& unit, Color color) override {}
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;
  void DestroyBanner(const std::string& unit) override;

  void CreateMRec(const std::string& unit, MaxSdkPosition position) override;
  void CreateMRec(const std::string& unit, float x, float y) override;
  void ShowMRec(const std::string& unit) override;
  void HideMRec(const std::string& unit) override;
  void DestroyMRec(const std::string& unit) override;

  void LoadInterstitial(const std::string& unit) override { Load(SimAdFormat::Interstitial, unit); }
  bool IsInterstitialReady(const std::string& unit) const override { return Ready(SimAdFormat::Interstitial, unit); }
  void ShowInterstitial(const std::string& unit) override { Show(SimAdFormat::Interstitial, unit); }
  void LoadRewardedAd(const std::string& unit) override { Load(SimAdFormat::Rewarded, unit); }
  bool IsRewardedAdReady(const std::string& unit) const override { return Ready(SimAdFormat::Rewarded, unit); }
  void ShowRewardedAd(const std::string& unit) override { Show(SimAdFormat::Rewarded, unit); }
  void LoadAppOpenAd(const std::string& unit) override { Load(SimAdFormat::AppOpen, unit); }
  bool IsAppOpenAdReady(const std::string& unit) const override { return Ready(SimAdFormat::AppOpen, unit); }
  void ShowAppOpenAd(const std::string& unit) override { Show(SimAdFormat::AppOpen, unit); }

  float GetScreenDensity() const override;
  SimAdNetwork& network() { return network_; }
  bool sdkKeySet() const { return sdkKeySet_; }

 private:
  // State of one full-screen ad unit. It goes from idle to loading, then to ready on a fill or
  // back to idle; showing clears ready.
  struct Slot {
    bool loading = false;
    bool ready = false;
    // Network name reported for the last load; shows pass it on to their events.
    std::string filler;
  };
  void Load(SimAdFormat format, const std::string& unit);
  bool Ready(SimAdFormat format, const std::string& unit) const;
  void Show(SimAdFormat format, const std::string& unit);
  void CreateView(SimAdFormat format, const std::string& unit, SimViewPlacement placement);
  void LoadView(SimAdFormat format, const std::string& unit);
  FormatEvents& EventsOf(SimAdFormat format);
  MaxAdInfo InfoOf(SimAdFormat format, const std::string& unit, const std::string& filler, double revenue) const;

  SimAdNetwork network_;
  bool sdkKeySet_ = false;
  // Full-screen ads by format and unit, so the same unit id under two formats has two separate
  // slots.
  std::map<std::pair<SimAdFormat, std::string>, Slot> slots_;
  // Ids that network_ gave for live banners and MRECs. An entry exists from creation to
  // destruction, and its presence tells late callbacks that the view is still wanted.
  std::map<std::pair<SimAdFormat, std::string>, int> views_;
};
