#include "game/monetization/screens/SplashScreenManager.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/monetization/screens/LoadingFill.h"

namespace VantorelMonetization::AdsManagement {

void SplashScreenManager::Reflect(Reflector<SplashScreenManager>& r) {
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
  if (loadingFillRT) _startingFillXPos = loadingFillRT->anchoredPosition().x;
  _fillImmediately = false;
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
  _lastFill += LoadingFillStep(Time::deltaTime, splashTime, slowDownAtFill, _lastFill, _fillImmediately);
  if (loadingFillRT)
    loadingFillRT->SetAnchoredPosition({_startingFillXPos * (1 - std::clamp(_lastFill, 0.0f, 1.0f)), 0});
  if (_lastFill >= 1) EndScreen();
}

void SplashScreenManager::OnDestroy() {
  if (_instance.get() == this) {
    _instance = nullptr;
    isLoading = false;
  }
}

void SplashScreenManager::FillImmediately() {
  if (_instance) _instance->_fillImmediately = true;
}

void SplashScreenManager::EndScreen() {
  if (_ended) return;
  _ended = true;
  isLoading = false;
  if (_instance.get() == this) _instance = nullptr;
  if (_firstTimeLoad || invokeSplashScreenEndedOnSceneLoad) {
    onSplashScreenEnded.Invoke();
    for (const PersistentCall& call : onSplashScreenEndedCalls) call.Invoke(this);
  }
  Destroy(gameObject());
}

}  // namespace VantorelMonetization::AdsManagement
