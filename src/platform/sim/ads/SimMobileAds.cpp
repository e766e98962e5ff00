/*
 * Plays the Mobile Ads and consent services on simulated networks. A full-screen load hands the
 * caller a one-shot ad object, whose Show routes the network's callbacks to that object's events;
 * a banner object owns one network view and can be loaded again. Ads and banners share ownership
 * of the network, and their callbacks check that the receiver still exists. Consent runs as
 * Update, then LoadForm, then ShowForm, with Answer closing the form, and its results arrive
 * through a scheduler of its own.
 */
#include "platform/sim/ads/SimMobileAds.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/Screen.h"
#include "platform/sim/ads/SimAdOverlay.h"
#include "platform/sim/ads/SimPlacement.h"

namespace {

AdValue ValueOf(const SimPaid& paid) {
  AdValue v;
  // Rounds to the nearest whole micro instead of cutting off: 2500.6 becomes 2501.
  v.Value = static_cast<std::int64_t>(std::llround(paid.value));  // AdMob pays in micros
  v.CurrencyCode = paid.currency;
  v.Precision = 1;
  return v;
}

// Matches the configured text exactly, including case; anything else, such as "required", gives
// Unknown.
ConsentStatus StatusOf(const std::string& text) {
  if (text == "NotRequired") return ConsentStatus::NotRequired;
  if (text == "Required") return ConsentStatus::Required;
  if (text == "Obtained") return ConsentStatus::Obtained;
  return ConsentStatus::Unknown;
}

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
    default: return "Unknown";
  }
}

// A banner view: created hidden, shown on request; pays once per load while visible.
class SimMobileBanner : public MobileBannerView {
 public:
  SimMobileBanner(std::shared_ptr<SimAdNetwork> net, SimMobileAds* owner, std::string unit, MobileAdSize size,
                  MobileAdPosition position)
      : net_(std::move(net)), owner_(owner), unit_(std::move(unit)), size_(size) {
    // Only exactly 300x250 counts as an MREC; 320x50 or a full-width size loads with the banner
    // format's settings.
    format_ = size.width == 300 && size.height == 250 ? SimAdFormat::Mrec : SimAdFormat::Banner;
    // kFullWidth is a marker and not a real width, so it is replaced by the screen's width as it
    // is at creation.
    const float width = size.width == MobileAdSize::kFullWidth ? static_cast<float>(Screen::width)
                                                                 : static_cast<float>(size.width);
    view_ = net_->CreateView(format_, unit_, PlacementOf(position, width, static_cast<float>(size.height)),
                             [this](const SimPaid& paid) { OnAdPaid.Invoke(ValueOf(paid)); });
  }
  ~SimMobileBanner() override { Destroy(); }

  // Starts a load for the existing view. Only the latest load of a live banner may answer; a fill
  // goes into the view and raises the loaded event, a no-fill raises the failed event with the
  // network's code.
  void LoadAd(const MobileAdRequest& request) override {
    if (destroyed_) return;
    if (format_ == SimAdFormat::Banner) owner_->lastBannerRequest_ = request;
    // Numbers the loads so that an overtaken answer is dropped: after two quick calls loads_ is 2,
    // and the answer carrying 1 is ignored.
    const std::uint64_t load = ++loads_;
    std::weak_ptr<int> alive = alive_;
    net_->Load(format_, unit_, [this, alive, load](bool filled, const std::string& filler, int code) {
      // The alive test has to stay first: the network can outlive this banner, and the other two
      // tests read its members.
      if (alive.expired() || destroyed_ || load != loads_) return;
      if (filled) {
        net_->SetViewLoaded(view_, filler);
        OnBannerAdLoaded.Invoke();
      } else {
        OnBannerAdLoadFailed.Invoke(MobileAdError{code, "No fill."});
      }
    });
  }
  void Show() override {
    if (!destroyed_) net_->ShowView(view_);
  }
  void Hide() override {
    if (!destroyed_) net_->HideView(view_);
  }
  // Can be called repeatedly. The destructor calls it as well, so the view is released once even
  // if the caller already did so.
  void Destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    net_->DestroyView(view_);
  }
  MobileAdSize size() const override { return size_; }

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // load answers check it first
  std::shared_ptr<SimAdNetwork> net_;
  // Not owning: the SimMobileAds must still exist when LoadAd records a banner request in it.
  SimMobileAds* owner_;
  std::string unit_;
  MobileAdSize size_;
  SimAdFormat format_;
  int view_ = 0;
  bool destroyed_ = false;
  std::uint64_t loads_ = 0;
};

// A loaded full-screen ad: shown once.
class SimFullScreenAd : public MobileFullScreenAd, public std::enable_shared_from_this<SimFullScreenAd> {
 public:
  SimFullScreenAd(std::shared_ptr<SimAdNetwork> net, SimAdFormat format, std::string unit, std::string filler)
      : net_(std::move(net)), format_(format), unit_(std::move(unit)), filler_(std::move(filler)) {}
  // Both flags only ever go from false to true, so a shown or destroyed ad never becomes showable
  // again.
  bool CanShowAd() const override { return !used_ && !destroyed_; }
  void Show(std::function<void()> onUserEarnedReward) override {
    if (!CanShowAd()) return;
    used_ = true;
    // The callbacks hold the ad weakly, so a running show does not keep it alive; once the caller
    // lets go, its events are skipped. shared_from_this needs the ad to be owned by a shared_ptr,
    // as LoadFullScreen creates it.
    std::weak_ptr<SimFullScreenAd> self = shared_from_this();
    SimShowCallbacks cb;
    cb.opened = [self] { if (auto s = self.lock()) s->OnAdFullScreenContentOpened.Invoke(); };
    cb.failedToPresent = [self](int code) {
      if (auto s = self.lock()) s->OnAdFullScreenContentFailed.Invoke(MobileAdError{code, "Failed to present."});
    };
    cb.paid = [self](const SimPaid& paid) { if (auto s = self.lock()) s->OnAdPaid.Invoke(ValueOf(paid)); };
    // Goes to the network directly, without the weak check, so the grant does not depend on the ad
    // object still existing.
    cb.rewarded = std::move(onUserEarnedReward);
    cb.closed = [self] { if (auto s = self.lock()) s->OnAdFullScreenContentClosed.Invoke(); };
    net_->ShowFullScreen(format_, unit_, filler_, std::move(cb));
  }
  // Only blocks a later Show; an ad that is already running is not stopped here.
  void Destroy() override { destroyed_ = true; }
  std::string ResponseInfo() const override { return "{ \"adSource\": \"" + filler_ + "\" }"; }

 private:
  std::shared_ptr<SimAdNetwork> net_;
  SimAdFormat format_;
  std::string unit_;
  std::string filler_;
  bool used_ = false;
  bool destroyed_ = false;
};

SimMobileAds::SimMobileAds(const SimNetworkConfig& config, std::uint32_t seed)
    : network_(std::make_shared<SimAdNetwork>("admob", config, seed)) {}
SimMobileAds::~SimMobileAds() = default;

void SimMobileAds::Initialize(std::function<void()> onComplete) { network_->Initialize(std::move(onComplete)); }

// Queued with no delay on the network's scheduler instead of being called from here.
void SimMobileAds::RunOnMainThread(std::function<void()> fn) { network_->Post(0, std::move(fn)); }

std::unique_ptr<MobileBannerView> SimMobileAds::CreateBannerView(const std::string& unit, MobileAdSize size,
                                                                 MobileAdPosition position) {
  return std::make_unique<SimMobileBanner>(network_, this, unit, size, position);
}

// Common path of the three load calls. The callback gets either an ad and no error, or a null ad
// with an error.
void SimMobileAds::LoadFullScreen(SimAdFormat format, const std::string& unit, MobileAdLoaded done) {
  if (!network_->initialized()) {
    // Posted, so that this failure also reaches the caller through the scheduler like the other
    // answers.
    network_->Post(0, [done] { done(nullptr, MobileAdError{0, "Mobile Ads not initialized."}); });
    return;
  }
  // Weak, because the network keeps this callback while the load is pending and would otherwise
  // own itself. If the network is gone by then, done is not called.
  std::weak_ptr<SimAdNetwork> net = network_;
  network_->Load(format, unit, [net, format, unit, done](bool filled, const std::string& filler, int code) {
    auto n = net.lock();
    if (!n) return;
    if (filled)
      done(std::make_shared<SimFullScreenAd>(n, format, unit, filler), std::nullopt);
    else
      done(nullptr, MobileAdError{code, "No fill."});
  });
}

void SimMobileAds::LoadInterstitialAd(const std::string& unit, const MobileAdRequest&, MobileAdLoaded done) {
  LoadFullScreen(SimAdFormat::Interstitial, unit, std::move(done));
}
void SimMobileAds::LoadRewardedAd(const std::string& unit, const MobileAdRequest&, MobileAdLoaded done) {
  LoadFullScreen(SimAdFormat::Rewarded, unit, std::move(done));
}
void SimMobileAds::LoadAppOpenAd(const std::string& unit, const MobileAdRequest&, MobileAdLoaded done) {
  LoadFullScreen(SimAdFormat::AppOpen, unit, std::move(done));
}

// clock_ is used only to post delayed answers, so a default network configuration is enough for
// it.
SimConsent::SimConsent(const SimConsentConfig& config, std::uint32_t seed)
    : config_(config), clock_("consent", SimNetworkConfig{}, seed) {}
SimConsent::~SimConsent() = default;

// Answers after 0.3 seconds. A configured error leaves the status and updated_ as they were.
void SimConsent::Update(const ConsentRequestParameters& request,
                        std::function<void(std::optional<ConsentFormError>)> done) {
  lastRequest_ = request;
  clock_.Post(0.3, [this, done = std::move(done)] {
    if (!config_.updateError.empty()) {
      done(ConsentFormError{config_.updateError});
      return;
    }
    updated_ = true;
    // Only an Unknown status takes the configured one: after the form has set Obtained, another
    // update does not bring back "Required".
    if (status_ == ConsentStatus::Unknown) status_ = StatusOf(config_.status);
    done(std::nullopt);
  });
}

// Only reports whether a form can be had, after 0.2 seconds; the form itself is built in ShowForm.
void SimConsent::LoadForm(std::function<void(bool, std::optional<ConsentFormError>)> done) {
  clock_.Post(0.2, [this, done = std::move(done)] {
    if (!config_.formError.empty())
      done(false, ConsentFormError{config_.formError});
    else
      done(true, std::nullopt);
  });
}

void SimConsent::ShowForm(std::function<void(std::optional<ConsentFormError>)> dismissed) {
  // Stored before the form opens, so that Answer finds it however the form is answered.
  dismissed_ = std::move(dismissed);
  form_ = SimAdOverlay::ConsentForm([this](bool consented) { Answer(consented); });
  // Without a window nobody presses a button: the form takes the consent after a while.
  if (Application::headless) clock_.Post(config_.formSeconds, [this] { Answer(true); });
}

void SimConsent::Answer(bool) {
  // Lets only the first answer to an open form count, for example when the headless timer fires
  // after Answer was already called directly.
  if (!form_) return;
  // The overlay goes at the end of the frame; its button's handler is still running now.
  form_.reset();
  status_ = ConsentStatus::Obtained;
  // Taken out of the member before it is posted, so that a handler that opens the form again can
  // store a new one without losing it.
  auto dismissed = std::move(dismissed_);
  dismissed_ = nullptr;
  std::optional<ConsentFormError> error;
  if (!config_.dismissError.empty()) error = ConsentFormError{config_.dismissError};
  // The lambda holds its own copies of the handler and the error, so it needs nothing from this
  // object's members when it runs.
  if (dismissed) clock_.Post(0, [dismissed, error] { dismissed(error); });
}
