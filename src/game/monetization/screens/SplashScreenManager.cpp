/*
 * Runs the splash bar at application start and skips it on later loads. Awake registers the live
 * screen and records which case applies; Update fills the bar, and both paths finish in EndScreen.
 * That method clears the shared state before it calls the listeners, then destroys the object.
 */
#include "game/monetization/screens/SplashScreenManager.h"

#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/monetization/screens/LoadingFill.h"

namespace VantorelMonetization::AdsManagement {

void SplashScreenManager::Reflect(Reflector<SplashScreenManager>& r) {
  // The name FillImmediately is bound to FillNow, the member wrapper, because the function of that
  // name is static.
  r.Field("loadingFillRT", &SplashScreenManager::loadingFillRT)
      .Field("splashTime", &SplashScreenManager::splashTime)
      .Field("editorSplashTime", &SplashScreenManager::editorSplashTime)
      .Field("slowDownAtFill", &SplashScreenManager::slowDownAtFill)
      .Field("invokeSplashScreenEndedOnSceneLoad",
             &SplashScreenManager::invokeSplashScreenEndedOnSceneLoad)
      .Field("onSplashScreenEnded", &SplashScreenManager::onSplashScreenEndedCalls)
      .Method("FillImmediately", &SplashScreenManager::FillNow);
}
HW_REGISTER_COMPONENT(SplashScreenManager)

void SplashScreenManager::Awake() {
  _bar.Begin(loadingFillRT);
  _instance = this;
  isLoading = true;
  _firstTimeLoad = Time::time < kFirstLoadWindow;
}

void SplashScreenManager::Start() {
  // Only the start of the application shows the splash; later loads pass straight through.
  if (!_firstTimeLoad) EndScreen();
}

void SplashScreenManager::Update() {
  if (!isLoading || _ended) return;
  // With splashTime 7 and slowDownAtFill 0.7, the first 0.7 takes 2.45 s and the remaining 0.3
  // takes 4.2 s.
  if (_bar.Advance(loadingFillRT, Time::deltaTime, splashTime, slowDownAtFill)) EndScreen();
}

void SplashScreenManager::OnDestroy() {
  if (_instance.get() == this) {
    _instance = nullptr;
    isLoading = false;
  }
}

void SplashScreenManager::FillImmediately() {
  // With the default settings an empty bar then fills in about 1.4 s, of which the normal-speed
  // stretch from 0.925 takes about 1.05 s.
  if (_instance) _instance->_bar.fillImmediately = true;
}

void SplashScreenManager::EndScreen() {
  if (_ended) return;
  _ended = true;
  isLoading = false;
  if (_instance.get() == this) _instance = nullptr;
  // On later loads the listeners run only if the setting asks for it; code subscribers come before
  // the calls wired in data.
  if (_firstTimeLoad || invokeSplashScreenEndedOnSceneLoad) {
    onSplashScreenEnded.Invoke();
    for (const PersistentCall& call : onSplashScreenEndedCalls) call.Invoke(this);
  }
  Destroy(gameObject());
}

}  // namespace VantorelMonetization::AdsManagement
