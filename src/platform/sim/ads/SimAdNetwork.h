#pragma once
// One simulated ad network: asynchronous start, loads that fill or fail after a latency, full-
// screen shows that open, pay, grant and close on later frames, and banner views. Everything is
// delivered on the main thread from the frame loop, never inside the call that asked. Outcomes
// follow the network's configuration and a generator seeded per run.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/sim/ads/SimAdsConfig.h"

class SimAdOverlay;

struct SimPaid {
  double value = 0;  // in `currency`; AdMob reports micros of it
  std::string currency = "USD";
  std::string fillingNetwork;
  std::string unit;
  SimAdFormat format = SimAdFormat::Banner;
};

struct SimShowCallbacks {
  std::function<void()> opened;
  std::function<void(int code)> failedToPresent;
  std::function<void(const SimPaid&)> paid;
  std::function<void()> rewarded;
  std::function<void()> closed;
};

// Where a banner or MREC view sits, in screen pixels of a canvas whose origin is bottom-left.
struct SimViewPlacement {
  float anchorX = 0.5f, anchorY = 0;  // 0..1 of the screen
  float pivotX = 0.5f, pivotY = 0;
  float x = 0, y = 0;                 // offset from the anchor
  float width = 320, height = 50;
};

class SimAdNetwork {
 public:
  using LoadDone = std::function<void(bool filled, const std::string& fillingNetwork, int errorCode)>;

  // `name` is the audit log's network name ("applovin", "admob").
  SimAdNetwork(std::string name, SimNetworkConfig config, std::uint32_t seed);
  ~SimAdNetwork();
  SimAdNetwork(const SimAdNetwork&) = delete;
  SimAdNetwork& operator=(const SimAdNetwork&) = delete;

  const std::string& name() const { return name_; }
  const SimNetworkConfig& config() const { return config_; }

  void Initialize(std::function<void()> done);
  bool initialized() const { return initialized_; }

  void Load(SimAdFormat format, const std::string& unit, LoadDone done);
  // Shows a full-screen ad that has loaded: an overlay with a countdown and a close button.
  void ShowFullScreen(SimAdFormat format, const std::string& unit, const std::string& fillingNetwork,
                      SimShowCallbacks callbacks);
  bool showingFullScreen() const { return showing_ != nullptr; }
  // The player's close (the overlay's button; tests call it).
  void CloseFullScreen();

  // Banner and MREC views. A shown view pays once per load, on a later frame.
  int CreateView(SimAdFormat format, const std::string& unit, SimViewPlacement placement,
                 std::function<void(const SimPaid&)> paid);
  void ShowView(int view);
  void HideView(int view);
  void DestroyView(int view);
  void SetViewLoaded(int view, const std::string& fillingNetwork);
  bool viewVisible(int view) const;
  size_t viewCount() const { return views_.size(); }

  // Runs `fn` on the main thread at a frame after `delay` seconds of real time (at the earliest
  // the next frame). Dropped when the network goes away.
  void Post(double delay, std::function<void()> fn);
  void RunDue();  // the frame loop calls this for every live network
  size_t pendingCount() const { return pending_.size(); }

  static std::vector<SimAdNetwork*>& Live();

 private:
  struct Pending {
    double at;
    std::int64_t frame;
    std::uint64_t order;
    std::function<void()> fn;
  };
  struct View {
    SimAdFormat format;
    std::string unit;
    std::string fillingNetwork;
    SimViewPlacement placement;
    std::function<void(const SimPaid&)> paid;
    bool visible = false;
    bool loaded = false;
    bool paidForLoad = false;
    std::unique_ptr<SimAdOverlay> overlay;
  };
  struct Showing {
    SimAdFormat format;
    std::string unit;
    std::string fillingNetwork;
    SimShowCallbacks callbacks;
    std::uint64_t id;
    bool closed = false;
    std::unique_ptr<SimAdOverlay> overlay;
  };

  double Now() const;
  double Chance();
  void FinishShow(std::uint64_t id, bool byPlayer);
  void PayView(View& v);

  std::string name_;
  SimNetworkConfig config_;
  std::mt19937 random_;
  bool initialized_ = false;
  std::vector<Pending> pending_;
  std::uint64_t nextOrder_ = 0;
  std::map<int, View> views_;
  int nextView_ = 0;
  std::unique_ptr<Showing> showing_;
  std::uint64_t nextShow_ = 0;
};
