#pragma once
// The first loading screen of a run: a progress bar that fills in about 6.65 s, faster once an
// app-open ad is about to be shown. Its end opens the game (the end callbacks).
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "game/monetization/screens/LoadingFill.h"

class RectTransform;

namespace VantorelMonetization::AdsManagement {

class SplashScreenManager : public Component {
 public:
  Ref<RectTransform> loadingFillRT;
  float splashTime = 7;
  float editorSplashTime = 1.5f;  // kept for the data; the desktop build reads splashTime
  float slowDownAtFill = 0.7f;
  bool invokeSplashScreenEndedOnSceneLoad = false;
  Event<> onSplashScreenEnded;                   // code subscribers
  std::vector<PersistentCall> onSplashScreenEndedCalls;  // "onSplashScreenEnded" in data

  static inline Ref<SplashScreenManager> _instance;
  static inline bool isLoading = false;

  static void Reflect(Reflector<SplashScreenManager>& r);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Makes the live splash screen fill quickly; nothing when there is none.
  static void FillImmediately();
  void FillNow() { FillImmediately(); }  // for buttons and data-wired calls

  float lastFill() const { return _bar.lastFill; }
  bool firstTimeLoad() const { return _firstTimeLoad; }

 private:
  void EndScreen();

  LoadingBar _bar;
  bool _firstTimeLoad = false;
  bool _ended = false;
};

}  // namespace VantorelMonetization::AdsManagement
