/*
 * Simulates an ad network as a queue of timed callbacks: a request settles its outcome, Post
 * stores the answer and RunDue delivers it from the frame loop. One full-screen ad at a time is
 * held in showing_; its posted steps carry the show's id and do nothing once that show has ended.
 * Banner and MREC views live in views_ under a number and earn when both loaded and visible. Load
 * does not touch a view: its owner passes the result on with SetViewLoaded.
 */
#include "platform/sim/ads/SimAdNetwork.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/sim/ads/AdsAuditLog.h"
#include "platform/sim/ads/SimAdOverlay.h"

namespace {

// A full-screen ad takes the app's foreground: the game sees a pause at the show and a resume
// at the close, as on a phone.
void SetAppPaused(bool paused) { World::SetApplicationPaused(paused); }

// FNV-1a over the name, mixed with the run's seed, so networks sharing one seed still draw
// different sequences. The cast keeps bytes above 127 from being sign-extended into the hash.
std::uint32_t SeedFor(const std::string& name, std::uint32_t seed) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h ^ (seed * 2654435761u);
}

}  // namespace

std::vector<SimAdNetwork*>& SimAdNetwork::Live() {
  // Never destroyed: networks held by other statics may still leave it at exit.
  static auto* live = new std::vector<SimAdNetwork*>();
  return *live;
}

SimAdNetwork::SimAdNetwork(std::string name, SimNetworkConfig config, std::uint32_t seed)
    : name_(std::move(name)), config_(std::move(config)), random_(SeedFor(name_, seed)) {
  Live().push_back(this);
}

SimAdNetwork::~SimAdNetwork() {
  // Without this the frame loop would call RunDue on a destroyed network.
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

double SimAdNetwork::Now() const { return Time::realtimeSinceStartupAsDouble; }

double SimAdNetwork::Chance() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }

void SimAdNetwork::Post(double delay, std::function<void()> fn) {
  // The frame number holds back even a zero delay: work posted in frame 100 runs in frame 101 at
  // the earliest. A negative delay counts as zero.
  pending_.push_back({Now() + std::max(0.0, delay), Time::frameCount, nextOrder_++, std::move(fn)});
}

void SimAdNetwork::RunDue() {
  if (showing_ && showing_->overlay) showing_->overlay->Tick();
  // Callbacks may post more work or even drop this network's views: take the due ones first.
  const double now = Now();
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->frame < Time::frameCount && it->at <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Earliest time first, then posting order, so steps that fall due in the same slow frame still
  // run in sequence, such as opened before paid.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  });
  for (Pending& p : due) p.fn();
}

// With initFails set, done is never called and initialized_ stays false, so a caller must not wait
// on the answer.
void SimAdNetwork::Initialize(std::function<void()> done) {
  AdsAuditLog::Append(name_, "sdk", "", "initialize");
  if (config_.initFails) return;  // a network that never comes up
  Post(config_.initSeconds, [this, done = std::move(done)] {
    initialized_ = true;
    AdsAuditLog::Append(name_, "sdk", "", "initialized");
    if (done) done();
  });
}

// The outcome is drawn here and only its delivery waits. The draws keep a fixed order (latency,
// fill, filler), so the same seed and calls repeat the same results; a unit in failingUnits skips
// the last two. With loadSeconds 1 and loadJitter 0.5, a draw of 0.4 gives 1.2 s.
void SimAdNetwork::Load(SimAdFormat format, const std::string& unit, LoadDone done) {
  const SimFormatConfig& f = config_.Format(format);
  AdsAuditLog::Append(name_, SimAdFormatName(format), unit, "request");
  const double latency = f.loadSeconds + f.loadJitter * Chance();
  int code = 0;
  std::string filler;
  if (auto it = config_.failingUnits.find(unit); it != config_.failingUnits.end()) {
    code = it->second;
  } else if (Chance() >= f.fill || (f.fill <= 0)) {
    code = f.errorCode;
  } else {
    const auto& names = config_.fillingNetworks;
    filler = names[std::uniform_int_distribution<size_t>(0, names.size() - 1)(random_)];
  }
  Post(latency, [this, format, unit, code, filler, done = std::move(done)] {
    if (code == 0)
      AdsAuditLog::Append(name_, SimAdFormatName(format), unit, "loaded", {{"source", filler}});
    else
      AdsAuditLog::Append(name_, SimAdFormatName(format), unit, "load_failed", {{"code", code}});
    if (done) done(code == 0, filler, code);
  });
}

void SimAdNetwork::ShowFullScreen(SimAdFormat format, const std::string& unit,
                                  const std::string& fillingNetwork, SimShowCallbacks callbacks) {
  const SimFormatConfig& f = config_.Format(format);
  AdsAuditLog::Append(name_, SimAdFormatName(format), unit, "show");
  // A second show while one is up is refused with the format's errorCode and leaves the running
  // one alone.
  if (showing_ || f.fault == SimShowFault::FailToPresent) {
    Post(0, [this, format, unit, cb = callbacks.failedToPresent, code = f.errorCode] {
      AdsAuditLog::Append(name_, SimAdFormatName(format), unit, "show_failed", {{"code", code}});
      if (cb) cb(code);
    });
    return;
  }
  const std::uint64_t id = ++nextShow_;
  showing_ = std::make_unique<Showing>();
  showing_->format = format;
  showing_->unit = unit;
  showing_->fillingNetwork = fillingNetwork;
  showing_->callbacks = std::move(callbacks);
  showing_->id = id;
  // A headless run has no player to press the close button, so it closes by timer.
  const bool autoClose = f.autoClose || Application::headless;
  showing_->overlay = SimAdOverlay::FullScreen(name_, format, fillingNetwork, Now(), f.showSeconds,
                                               format == SimAdFormat::Rewarded ? f.grantAfter : -1,
                                               [this] { CloseFullScreen(); });
  Post(0, [this, id] {
    if (!showing_ || showing_->id != id) return;
    SetAppPaused(true);
    AdsAuditLog::Append(name_, SimAdFormatName(showing_->format), showing_->unit, "opened");
    if (showing_->callbacks.opened) showing_->callbacks.opened();
  });
  // An ad closed within this tenth of a second pays nothing, as the show is gone by then.
  Post(0.1, [this, id, f] {
    if (!showing_ || showing_->id != id) return;
    SimPaid paid{f.revenue, f.currency, showing_->fillingNetwork, showing_->unit, showing_->format};
    AdsAuditLog::Append(name_, SimAdFormatName(paid.format), paid.unit, "paid",
                        {{"value", paid.value}, {"currency", paid.currency}});
    if (showing_->callbacks.paid) showing_->callbacks.paid(paid);
  });
  // The reward needs the ad still open: with grantAfter 5, a close at 3 s means none is given.
  // DoubleGrant posts at 5.00 and 5.05 s, and GrantAfterClose leaves the reward to FinishShow.
  if (format == SimAdFormat::Rewarded && f.grantAfter >= 0 && f.fault != SimShowFault::GrantAfterClose) {
    const int grants = f.fault == SimShowFault::DoubleGrant ? 2 : 1;
    for (int i = 0; i < grants; ++i)
      Post(f.grantAfter + 0.05 * i, [this, id] {
        if (!showing_ || showing_->id != id || showing_->closed) return;
        AdsAuditLog::Append(name_, "rewarded", showing_->unit, "reward");
        if (showing_->callbacks.rewarded) showing_->callbacks.rewarded();
      });
  }
  if (autoClose) Post(f.showSeconds, [this, id] { FinishShow(id, false); });
}

void SimAdNetwork::CloseFullScreen() {
  if (showing_ && !showing_->closed) FinishShow(showing_->id, true);
}

// Reached from both the player's close and the auto-close timer; the checks let the first through
// and make the other do nothing.
void SimAdNetwork::FinishShow(std::uint64_t id, bool byPlayer) {
  if (!showing_ || showing_->id != id || showing_->closed) return;
  showing_->closed = true;
  showing_->overlay.reset();
  const SimFormatConfig& f = config_.Format(showing_->format);
  // showing_ is emptied before the game hears of the close, so its closed callback can start the
  // next show. Shared ownership keeps the callbacks alive for the late reward, as a std::function
  // needs a copyable capture.
  std::shared_ptr<Showing> done(showing_.release());
  SetAppPaused(false);
  AdsAuditLog::Append(name_, SimAdFormatName(done->format), done->unit, "close",
                      {{"byPlayer", byPlayer}});
  if (f.fault == SimShowFault::NoClose) return;  // the network forgets to say so
  auto closed = done->callbacks.closed;
  if (closed) Post(0, closed);
  if (f.fault == SimShowFault::CloseTwice && closed) Post(0.05, closed);
  if (f.fault == SimShowFault::GrantAfterClose && done->format == SimAdFormat::Rewarded && done->callbacks.rewarded)
    Post(0.2, [this, done] {
      AdsAuditLog::Append(name_, "rewarded", done->unit, "reward", {{"late", true}});
      done->callbacks.rewarded();
    });
}

int SimAdNetwork::CreateView(SimAdFormat format, const std::string& unit, SimViewPlacement placement,
                             std::function<void(const SimPaid&)> paid) {
  const int id = ++nextView_;
  View& v = views_[id];
  v.format = format;
  v.unit = unit;
  v.placement = placement;
  v.paid = std::move(paid);
  return id;
}

// A new load clears paidForLoad, so a view left on screen through a refresh earns again; a hidden
// one earns when it is next shown.
void SimAdNetwork::SetViewLoaded(int view, const std::string& fillingNetwork) {
  auto it = views_.find(view);
  if (it == views_.end()) return;
  it->second.loaded = true;
  it->second.paidForLoad = false;
  it->second.fillingNetwork = fillingNetwork;
  if (it->second.overlay) it->second.overlay->SetCaption(fillingNetwork);
  if (it->second.visible) PayView(it->second);
}

// The overlay exists only while the view is visible. The filler and the loaded flag stay in the
// view, so a show after a hide needs no new load.
void SimAdNetwork::ShowView(int view) {
  auto it = views_.find(view);
  if (it == views_.end() || it->second.visible) return;
  View& v = it->second;
  v.visible = true;
  v.overlay = SimAdOverlay::View(name_, v.format, v.fillingNetwork, v.placement);
  AdsAuditLog::Append(name_, SimAdFormatName(v.format), v.unit, "show");
  if (v.loaded) PayView(v);
}

// The flag is set when the payment is posted, not when it arrives, so hiding and showing within
// the delay cannot post a second one.
void SimAdNetwork::PayView(View& v) {
  if (v.paidForLoad) return;
  v.paidForLoad = true;
  // Map nodes keep their address, so the id can be found from the reference. The posted step holds
  // the id instead, since DestroyView may erase the view first.
  const int id = static_cast<int>(std::find_if(views_.begin(), views_.end(), [&](auto& e) { return &e.second == &v; })->first);
  Post(0.1, [this, id] {
    auto it = views_.find(id);
    if (it == views_.end() || !it->second.visible) return;
    const View& w = it->second;
    const SimFormatConfig& f = config_.Format(w.format);
    SimPaid paid{f.revenue, f.currency, w.fillingNetwork, w.unit, w.format};
    AdsAuditLog::Append(name_, SimAdFormatName(w.format), w.unit, "paid",
                        {{"value", paid.value}, {"currency", paid.currency}});
    if (w.paid) w.paid(paid);
  });
}

void SimAdNetwork::HideView(int view) {
  auto it = views_.find(view);
  if (it == views_.end() || !it->second.visible) return;
  it->second.visible = false;
  it->second.overlay.reset();
  AdsAuditLog::Append(name_, SimAdFormatName(it->second.format), it->second.unit, "hide");
}

// Erasing the view also removes its overlay, and a payment still waiting finds no such id. Numbers
// are not reused, so a stale one cannot hit a newer view.
void SimAdNetwork::DestroyView(int view) {
  auto it = views_.find(view);
  if (it == views_.end()) return;
  AdsAuditLog::Append(name_, SimAdFormatName(it->second.format), it->second.unit, "destroy");
  views_.erase(it);
}

bool SimAdNetwork::viewVisible(int view) const {
  auto it = views_.find(view);
  return it != views_.end() && it->second.visible;
}
