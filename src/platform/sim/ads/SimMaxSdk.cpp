/*
 * Serves the MAX-style ad API from a simulated network and turns its answers into the per-format
 * events the game listens to. Full-screen ads go through Load, Ready and Show, which keep one slot
 * per format and ad unit; a fill makes the slot ready and a show uses it up. Banners and MRECs go
 * through CreateView, which places the view, loads it at once and keeps retrying until it fills or
 * is destroyed. Full-screen loads do nothing before the network is initialized.
 */
#include "platform/sim/ads/SimMaxSdk.h"

#include "engine/render/Screen.h"
#include "platform/sim/ads/SimPlacement.h"

namespace {
const char* FormatText(SimAdFormat f) {
  switch (f) {
    case SimAdFormat::Banner: return "BANNER";
    case SimAdFormat::Mrec: return "MREC";
    case SimAdFormat::Interstitial: return "INTER";
    case SimAdFormat::Rewarded: return "REWARDED";
    case SimAdFormat::AppOpen: return "APPOPEN";
  }
  return "";
}
constexpr double kViewRetrySeconds = 10;  // MAX retries a failed banner or MREC by itself
}  // namespace

SimMaxSdk::SimMaxSdk(const SimNetworkConfig& config, std::uint32_t seed) : network_("applovin", config, seed) {}

void SimMaxSdk::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>&) {}
// Only whether a key was given is kept; an empty string turns the flag off again.
void SimMaxSdk::SetSdkKey(const std::string& key) { sdkKeySet_ = !key.empty(); }

void SimMaxSdk::InitializeSdk() {
  network_.Initialize([this] { OnSdkInitializedEvent.Invoke(); });
}

// Pixels per density-independent unit, with 160 dpi as 1.0: a 320 dpi screen gives 2.0.
float SimMaxSdk::GetScreenDensity() const { return Screen::dpi / 160.0f; }

// Picks the event group that callbacks for a format fire on. The return after the switch covers a
// value outside the enum.
MaxSdkService::FormatEvents& SimMaxSdk::EventsOf(SimAdFormat f) {
  switch (f) {
    case SimAdFormat::Banner: return Banner;
    case SimAdFormat::Mrec: return MRec;
    case SimAdFormat::Interstitial: return Interstitial;
    case SimAdFormat::Rewarded: return Rewarded;
    case SimAdFormat::AppOpen: return AppOpen;
  }
  return Banner;
}

// Builds the info that goes with each event. Callers pass the paid amount for revenue events and 0
// for the others.
MaxAdInfo SimMaxSdk::InfoOf(SimAdFormat f, const std::string& unit, const std::string& filler, double revenue) const {
  MaxAdInfo info;
  info.AdUnitIdentifier = unit;
  info.AdFormat = FormatText(f);
  info.NetworkName = filler;
  info.Revenue = revenue;
  return info;
}

void SimMaxSdk::Load(SimAdFormat f, const std::string& unit) {
  if (!network_.initialized() || unit.empty()) return;
  Slot& s = slots_[{f, unit}];
  // One request or one ready ad per slot: a repeated call is ignored until the ad is shown or the
  // load comes back empty.
  if (s.loading || s.ready) return;
  s.loading = true;
  network_.Load(f, unit, [this, f, unit](bool filled, const std::string& filler, int) {
    Slot& slot = slots_[{f, unit}];
    // Cleared on a no-fill too, otherwise the check above would block each later load of this
    // unit. A no-fill raises no event here.
    slot.loading = false;
    slot.ready = filled;
    slot.filler = filler;
    if (filled) EventsOf(f).OnAdLoadedEvent.Invoke(unit, InfoOf(f, unit, filler, 0));
  });
}

bool SimMaxSdk::Ready(SimAdFormat f, const std::string& unit) const {
  auto it = slots_.find({f, unit});
  // Uses find so that asking about an unknown unit adds no slot. A loaded ad also counts as not
  // ready while another full-screen ad is showing.
  return it != slots_.end() && it->second.ready && !network_.showingFullScreen();
}

void SimMaxSdk::Show(SimAdFormat f, const std::string& unit) {
  auto it = slots_.find({f, unit});
  if (it == slots_.end() || !it->second.ready) return;  // MAX shows nothing without a ready ad
  // Used up before the show starts, so a second Show finds nothing and the next ad can be loaded
  // while this one runs.
  it->second.ready = false;
  // Copied because a load made during the show may overwrite the slot's filler, while this ad's
  // events must keep naming its own.
  const std::string filler = it->second.filler;
  SimShowCallbacks cb;
  cb.paid = [this, f, unit](const SimPaid& paid) {
    EventsOf(f).OnAdRevenuePaidEvent.Invoke(unit, InfoOf(f, unit, paid.fillingNetwork, paid.value));
  };
  cb.rewarded = [this, f, unit, filler] { EventsOf(f).OnAdReceivedRewardEvent.Invoke(unit, InfoOf(f, unit, filler, 0)); };
  cb.closed = [this, f, unit, filler] { EventsOf(f).OnAdHiddenEvent.Invoke(unit, InfoOf(f, unit, filler, 0)); };
  cb.failedToPresent = [this, f, unit, filler](int) {
    EventsOf(f).OnAdDisplayFailedEvent.Invoke(unit, InfoOf(f, unit, filler, 0));
  };
  network_.ShowFullScreen(f, unit, filler, std::move(cb));
}

void SimMaxSdk::CreateView(SimAdFormat f, const std::string& unit, SimViewPlacement placement) {
  if (unit.empty()) return;
  auto key = std::make_pair(f, unit);
  // Creating the same unit again replaces its view; the old one must go first because its id is
  // overwritten next.
  if (auto it = views_.find(key); it != views_.end()) network_.DestroyView(it->second);
  views_[key] = network_.CreateView(f, unit, placement, [this, f, unit](const SimPaid& paid) {
    EventsOf(f).OnAdRevenuePaidEvent.Invoke(unit, InfoOf(f, unit, paid.fillingNetwork, paid.value));
  });
  // Comes after the id is stored, since the load's answer looks the view up in views_ and gives up
  // when it is not there.
  LoadView(f, unit);
}

void SimMaxSdk::LoadView(SimAdFormat f, const std::string& unit) {
  network_.Load(f, unit, [this, f, unit](bool filled, const std::string& filler, int) {
    auto it = views_.find({f, unit});
    if (it == views_.end()) return;  // destroyed meanwhile
    if (!filled) {
      // A no-fill asks again after 10 seconds, for as long as the view exists. The count check
      // ends the chain once the view is destroyed.
      network_.Post(kViewRetrySeconds, [this, f, unit] {
        if (views_.count({f, unit})) LoadView(f, unit);
      });
      return;
    }
    network_.SetViewLoaded(it->second, filler);
    EventsOf(f).OnAdLoadedEvent.Invoke(unit, InfoOf(f, unit, filler, 0));
  });
}

void SimMaxSdk::CreateBanner(const std::string& unit, MaxSdkPosition position) {
  CreateView(SimAdFormat::Banner, unit, PlacementOf(position, 320, 50));
}
void SimMaxSdk::SetBannerWidth(const std::string&, float) {}  // the placement is 320 wide already
void SimMaxSdk::ShowBanner(const std::string& unit) {
  if (auto it = views_.find({SimAdFormat::Banner, unit}); it != views_.end()) network_.ShowView(it->second);
}
void SimMaxSdk::HideBanner(const std::string& unit) {
  if (auto it = views_.find({SimAdFormat::Banner, unit}); it != views_.end()) network_.HideView(it->second);
}
void SimMaxSdk::DestroyBanner(const std::string& unit) {
  if (auto it = views_.find({SimAdFormat::Banner, unit}); it != views_.end()) {
    network_.DestroyView(it->second);
    // Erasing the entry also stops a pending load or retry, as both look for it before they act.
    views_.erase(it);
  }
}

void SimMaxSdk::CreateMRec(const std::string& unit, MaxSdkPosition position) {
  CreateView(SimAdFormat::Mrec, unit, PlacementOf(position, 300, 250));
}
void SimMaxSdk::CreateMRec(const std::string& unit, float x, float y) {
  // The caller gives density-independent units and the placement takes pixels: at 320 dpi, (10,
  // 20) becomes (20, 40).
  const float d = GetScreenDensity();
  CreateView(SimAdFormat::Mrec, unit, PlacementAtTopLeft(x * d, y * d, 300, 250));
}
void SimMaxSdk::ShowMRec(const std::string& unit) {
  if (auto it = views_.find({SimAdFormat::Mrec, unit}); it != views_.end()) network_.ShowView(it->second);
}
void SimMaxSdk::HideMRec(const std::string& unit) {
  if (auto it = views_.find({SimAdFormat::Mrec, unit}); it != views_.end()) network_.HideView(it->second);
}
void SimMaxSdk::DestroyMRec(const std::string& unit) {
  if (auto it = views_.find({SimAdFormat::Mrec, unit}); it != views_.end()) {
    network_.DestroyView(it->second);
    views_.erase(it);
  }
}
