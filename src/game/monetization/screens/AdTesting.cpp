/*
 * Builds a column of buttons at run time and binds each to a handler that forwards to the ads
 * manager. Start opens the panel only when openAtStart is set, and destroying the component closes
 * it. The panel reference doubles as the open state, which keeps Open and Close safe to repeat.
 * The handlers look the manager up at each press, so the panel can be open while there is none.
 */
#include "game/monetization/screens/AdTesting.h"

#include "engine/data/Reflect.h"
#include "game/monetization/VL_Extensions.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/config/AdsSetting.h"
#include "platform/sim/ads/OverlayWidgets.h"

namespace VantorelMonetization::AdsManagement {

namespace {
constexpr int kPanelOrder = 950;  // over the game, under full-screen ads
// Read anew on each call, so a null result only means that no manager is registered at that
// moment.
AdsManager* Ads() { return AdsManager::Instance.get(); }
}  // namespace

void AdTesting::Reflect(Reflector<AdTesting>& r) {
  r.Method("ShowBanner", &AdTesting::ShowBanner)
      .Method("Hide", &AdTesting::Hide)
      .Method("DestroyBanner", &AdTesting::DestroyBanner)
      .Method("ShowInterstitial", &AdTesting::ShowInterstitial)
      .Method("ShowRewarded", &AdTesting::ShowRewarded)
      .Method("ShowMrec", &AdTesting::ShowMrec)
      .Method("HideMrec", &AdTesting::HideMrec)
      .Method("DestroyMrec", &AdTesting::DestroyMrec)
      .Method("ShowAppOpen", &AdTesting::ShowAppOpen)
      .Method("SwitchToAdmob", &AdTesting::SwitchToAdmob)
      .Method("SwitchToApplovin", &AdTesting::SwitchToApplovin)
      .Method("Open", &AdTesting::Open)
      .Method("Close", &AdTesting::Close);
}
HW_REGISTER_COMPONENT(AdTesting)

void AdTesting::Start() {
  if (openAtStart) Open();
}

void AdTesting::OnDestroy() { Close(); }

void AdTesting::Open() {
  // A second panel would overwrite _panel, and Close could then no longer reach the first one.
  if (_panel) return;
  using namespace OverlayWidgets;
  GameObject* root = NewRoot("AdTestingPanel", kPanelOrder);
  _panel = root;
  struct Entry {
    const char* label;
    void (AdTesting::*handler)();
  };
  const Entry entries[] = {{"Banner", &AdTesting::ShowBanner},       {"Hide banner", &AdTesting::Hide},
                           {"Destroy banner", &AdTesting::DestroyBanner},
                           {"Interstitial", &AdTesting::ShowInterstitial},
                           {"Rewarded", &AdTesting::ShowRewarded},   {"MREC", &AdTesting::ShowMrec},
                           {"Hide MREC", &AdTesting::HideMrec},      {"Destroy MREC", &AdTesting::DestroyMrec},
                           {"App open", &AdTesting::ShowAppOpen},    {"All to AdMob", &AdTesting::SwitchToAdmob},
                           {"All to AppLovin", &AdTesting::SwitchToApplovin}};
  // Each button's callback holds this reference and tests it at the press, so a press that comes
  // after the component is gone does nothing.
  Ref<AdTesting> self = this;
  // The first button sits at -70 and each next one 46 lower, which leaves 6 between buttons 40
  // high; the eleventh ends up at -530. A new entry in the table needs no other layout change.
  float y = -70;
  for (const Entry& e : entries) {
    // Copied by value because the entries array ends with this call, while the callback lives on
    // with its button.
    auto handler = e.handler;
    ButtonWith(root, e.label, e.label, {0, 1}, {0, 1}, {100, y}, {180, 40}, Color(0.15f, 0.15f, 0.2f, 0.85f),
               [self, handler] {
                 if (self) (self.get()->*handler)();
               });
    y -= 46;
  }
}

void AdTesting::Close() {
  if (GameObject* panel = _panel.get()) Destroy(panel);
  // Cleared so that Open can build a new panel and a second Close finds nothing to destroy.
  _panel = nullptr;
}

void AdTesting::ShowBanner() {
  // The banner is shown under its own call location; the other show buttons pass None.
  if (Ads()) Ads()->ShowBanner(AdCallLocation::Banner);
}
void AdTesting::Hide() {
  if (Ads()) Ads()->HideBanner();
}
void AdTesting::DestroyBanner() {
  if (Ads()) Ads()->DestroyBanner();
}
void AdTesting::ShowInterstitial() {
  if (Ads()) Ads()->PlayInterstitialAd(AdCallLocation::None);
}
void AdTesting::ShowRewarded() {
  if (!Ads()) return;
  // The callback captures nothing, so the toast does not depend on the panel or this component
  // still existing when the ad ends.
  Ads()->PlayRewardedAd(AdCallLocation::None, [](bool completed) {
    VL_Extensions::ShowAndroidToast(completed ? "Rewarded Ad Completed" : "Rewarded Ad NOT Completed");
  });
}
void AdTesting::ShowMrec() {
  if (Ads()) Ads()->ShowMrec(AdCallLocation::None);
}
void AdTesting::HideMrec() {
  if (Ads()) Ads()->HideMrec();
}
void AdTesting::DestroyMrec() {
  if (Ads()) Ads()->DestroyMrec();
}
void AdTesting::ShowAppOpen() {
  if (Ads()) Ads()->ShowAppOpen(AdCallLocation::None);
}
void AdTesting::SwitchToAdmob() {
  // Logged before the checks, so the line records the press and not that the priorities were
  // changed.
  VL_Extensions::LogDebug("Switching to Admob");
  if (Ads() && Ads()->adsSettings) Ads()->adsSettings->OverrideAllPrioritiesTo(AdSdkType::Admob);
}
void AdTesting::SwitchToApplovin() {
  VL_Extensions::LogDebug("Switching to Applovin");
  if (Ads() && Ads()->adsSettings) Ads()->adsSettings->OverrideAllPrioritiesTo(AdSdkType::Applovin);
}

}  // namespace VantorelMonetization::AdsManagement
