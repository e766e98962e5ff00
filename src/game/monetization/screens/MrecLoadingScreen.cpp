/*
 * Runs one loading screen from Awake to EndScreen. Awake decides from the game time whether the
 * application is still starting, and Start then either ends the screen or requests the MREC.
 * Update advances the bar until it is full, which also leads to EndScreen. There the shared state
 * is cleared, the listeners are called and the object is destroyed.
 */
#include "game/monetization/screens/MrecLoadingScreen.h"

#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/screens/LoadingFill.h"

namespace VantorelMonetization::AdsManagement {

void MrecLoadingScreen::Reflect(Reflector<MrecLoadingScreen>& r) {
  r.Field("loadingFillRT", &MrecLoadingScreen::loadingFillRT)
      .Field("splashTime", &MrecLoadingScreen::splashTime)
      .Field("editorSplashTime", &MrecLoadingScreen::editorSplashTime)
      .Field("slowDownAtFill", &MrecLoadingScreen::slowDownAtFill)
      .Field("showMrec", &MrecLoadingScreen::showMrec)
      .Field("invokeScreenEndFirstTime", &MrecLoadingScreen::invokeScreenEndFirstTime)
      .Field("onLoadingScreenEnded", &MrecLoadingScreen::onLoadingScreenEndedCalls);
}
HW_REGISTER_COMPONENT(MrecLoadingScreen)

void MrecLoadingScreen::Awake() {
  _bar.Begin(loadingFillRT);
  _instance = this;
  isLoading = true;
  // At 1.2 s of game time this is an application start, at 40 s a later scene load.
  _firstTimeLoad = Time::time < kFirstLoadWindow;
}

void MrecLoadingScreen::Start() {
  if (_firstTimeLoad) {
    // Ending before the request below means that no MREC is asked for during application start.
    EndScreen();
    return;
  }
  transform()->SetAsLastSibling();
  if (showMrec && AdsManager::Instance) {
    // Remembered so that EndScreen hides an MREC only if this screen requested one.
    _mrecShown = true;
    AdsManager::Instance->ShowMrec(AdCallLocation::LoadingScreen);
  }
}

void MrecLoadingScreen::Update() {
  if (!isLoading || _ended) return;
  if (_bar.Advance(loadingFillRT, Time::deltaTime, splashTime, slowDownAtFill)) EndScreen();
}

void MrecLoadingScreen::OnDestroy() {
  // A newer screen may have registered itself in its Awake; its registration must survive the end
  // of this one.
  if (_instance.get() == this) {
    _instance = nullptr;
    isLoading = false;
  }
}

void MrecLoadingScreen::EndScreen() {
  if (_ended) return;
  // Set ahead of the callbacks, so listeners already see loading as over and a repeated call
  // returns at once.
  _ended = true;
  isLoading = false;
  if (_instance.get() == this) _instance = nullptr;
  if (!_firstTimeLoad || invokeScreenEndFirstTime) {
    onLoadingScreenEnded.Invoke();
    for (const PersistentCall& call : onLoadingScreenEndedCalls) call.Invoke(this);
  }
  if (_mrecShown && AdsManager::Instance) AdsManager::Instance->HideMrec();
  Destroy(gameObject());
}

}  // namespace VantorelMonetization::AdsManagement
