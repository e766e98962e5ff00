/*
 * Puts simulated ads and the consent dialog on the screen. Each factory builds a root canvas with
 * widgets under it, and the returned object owns that root: destroying the object takes the root
 * down. Buttons only call back, so the owner decides when to drop the overlay. A full-screen ad
 * also needs Tick from the frame loop, which turns elapsed real time into the countdown text and
 * the state of the close button.
 */
#include "platform/sim/ads/SimAdOverlay.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sim/ads/OverlayWidgets.h"

using namespace OverlayWidgets;

namespace {

constexpr int kFullScreenOrder = 1000;  // above every game canvas
// Below the full-screen order, so a full-screen ad covers banners that stay visible.
constexpr int kViewOrder = 900;

const char* Title(SimAdFormat f) {
  switch (f) {
    case SimAdFormat::Interstitial: return "Interstitial";
    case SimAdFormat::Rewarded: return "Rewarded video";
    case SimAdFormat::AppOpen: return "App open";
    case SimAdFormat::Mrec: return "MREC";
    default: return "Banner";
  }
}

}  // namespace

SimAdOverlay::~SimAdOverlay() {
  if (GameObject* go = root_.get()) Object::Destroy(go);
}

std::unique_ptr<SimAdOverlay> SimAdOverlay::FullScreen(const std::string& network, SimAdFormat format,
                                                       const std::string& fillingNetwork,
                                                       double startedAt, double showSeconds,
                                                       double grantAfter, std::function<void()> onClose) {
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<SimAdOverlay> o(new SimAdOverlay());
  GameObject* root = NewRoot("SimulatedFullScreenAd", kFullScreenOrder);
  o->root_ = root;
  o->startedAt_ = startedAt;
  o->showSeconds_ = showSeconds;
  o->grantAfter_ = grantAfter;
  o->rewarded_ = format == SimAdFormat::Rewarded;
  // Spans the whole canvas and takes the pointer (Block's default), so presses do not reach the
  // game underneath.
  Block(root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color(0.08f, 0.09f, 0.13f, 0.96f));
  Image* card = Block(root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {420, 420}, Color(0.96f, 0.77f, 0.22f, 1));
  GameObject* c = card->gameObject();
  Label(c, "Kind", "SIMULATED AD", 40, {0, 130}, {400, 60}, Color(0.15f, 0.1f, 0.05f, 1));
  Label(c, "Format", Title(format), 34, {0, 60}, {400, 50}, Color(0.15f, 0.1f, 0.05f, 1));
  o->caption_ = Label(c, "Source", network + " / " + fillingNetwork, 26, {0, 0}, {400, 40},
                      Color(0.25f, 0.2f, 0.1f, 1));
  o->countdown_ = Label(c, "Countdown", "", 30, {0, -110}, {400, 50}, Color(0.15f, 0.1f, 0.05f, 1));
  o->close_ = ButtonWith(root, "Close", "X", {1, 1}, {1, 1}, {-50, -50}, {64, 64},
                         Color(0.2f, 0.2f, 0.22f, 1), std::move(onClose));
  // Sets the text and button state at once, so a close that is not yet due is hidden from the
  // start.
  o->Tick();
  return o;
}

std::unique_ptr<SimAdOverlay> SimAdOverlay::View(const std::string& network, SimAdFormat format,
                                                 const std::string& fillingNetwork,
                                                 const SimViewPlacement& p) {
  std::unique_ptr<SimAdOverlay> o(new SimAdOverlay());
  GameObject* root = NewRoot(format == SimAdFormat::Mrec ? "SimulatedMrec" : "SimulatedBanner", kViewOrder);
  o->root_ = root;
  // Both anchors share one point, so the card keeps its given size. With the default placement a
  // 320 by 50 card stands centred on the bottom edge.
  RectTransform* rt = Child(root, "Card", {p.anchorX, p.anchorY}, {p.anchorX, p.anchorY},
                            {p.pivotX, p.pivotY}, {p.x, p.y}, {p.width, p.height});
  Image* img = rt->gameObject()->AddComponent<Image>();
  img->color = Color(0.18f, 0.45f, 0.85f, 0.95f);
  const float big = format == SimAdFormat::Mrec ? 30.0f : 20.0f;
  Label(rt->gameObject(), "Kind", std::string("simulated ad: ") + Title(format), big,
        {0, format == SimAdFormat::Mrec ? 30.0f : 8.0f}, {p.width, big * 1.5f});
  o->caption_ = Label(rt->gameObject(), "Source", network + " / " + fillingNetwork, big * 0.7f,
                      {0, format == SimAdFormat::Mrec ? -20.0f : -12.0f}, {p.width, big});
  return o;
}

std::unique_ptr<SimAdOverlay> SimAdOverlay::ConsentForm(std::function<void(bool)> onAnswer) {
  std::unique_ptr<SimAdOverlay> o(new SimAdOverlay());
  GameObject* root = NewRoot("SimulatedConsentForm", kFullScreenOrder);
  o->root_ = root;
  Block(root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color(0, 0, 0, 0.6f));
  Image* card = Block(root, "Dialog", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, 360}, Color(1, 1, 1, 1));
  GameObject* c = card->gameObject();
  const Color ink(0.1f, 0.1f, 0.12f, 1);
  Label(c, "Title", "Your privacy choices", 32, {0, 130}, {440, 50}, ink);
  Label(c, "Body", "This game and its partners use data to show\npersonalised ads (simulated consent form).",
        20, {0, 50}, {440, 90}, ink);
  // Both buttons answer through the same callback, so they share one instead of each holding a
  // copy.
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(onAnswer));
  o->close_ = ButtonWith(c, "Consent", "Consent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {300, 56},
                         Color(0.1f, 0.45f, 0.9f, 1), [shared] { (*shared)(true); });
  ButtonWith(c, "DoNotConsent", "Do not consent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -130}, {300, 50},
             Color(0.45f, 0.45f, 0.5f, 1), [shared] { (*shared)(false); });
  return o;
}

// Does nothing for banner views and the consent form, which have no countdown label.
void SimAdOverlay::Tick() {
  if (!countdown_) return;
  const double elapsed = Time::realtimeSinceStartupAsDouble - startedAt_;
  // A rewarded ad can be closed from the start, at the price of the reward if it is not yet
  // granted; other formats wait for showSeconds.
  const bool closeNow = rewarded_ || elapsed >= showSeconds_;
  if (close_) close_->gameObject()->SetActive(closeNow);
  std::string text;
  // Rounded up, so the last second reads 1 and not 0: grantAfter 5 at 1.2 s elapsed leaves 3.8 and
  // shows 4. A negative grantAfter means no reward is announced and the text stays blank.
  if (rewarded_ && grantAfter_ >= 0 && elapsed < grantAfter_)
    text = fmt::format("Reward in {} s", static_cast<int>(std::ceil(grantAfter_ - elapsed)));
  else if (rewarded_)
    text = grantAfter_ >= 0 ? "Reward granted" : "";
  else if (elapsed < showSeconds_)
    text = fmt::format("Close in {} s", static_cast<int>(std::ceil(showSeconds_ - elapsed)));
  countdown_->text = text;
}

// Replaces the whole line, so a view refreshed while visible shows the filler alone, without the
// network name in front.
void SimAdOverlay::SetCaption(const std::string& text) {
  if (caption_) caption_->text = text;
}

void SimAdOverlay::PressClose() {
  if (close_) close_->Press();
}

// False for banner views, which have no close button, and while Tick keeps the button hidden.
bool SimAdOverlay::closeOffered() const { return close_ && close_->gameObject()->activeSelf(); }
