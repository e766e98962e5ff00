#pragma once
// The loading screen of later scene loads: it fills like the splash screen and shows an MREC
// meanwhile. At the start of the application it steps aside at once.
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "game/monetization/screens/LoadingFill.h"

class RectTransform;

namespace VantorelMonetization::AdsManagement {

class MrecLoadingScreen : public Component {
 public:
  Ref<RectTransform> loadingFillRT;
  float splashTime = 7;
  float editorSplashTime = 1.5f;
  float slowDownAtFill = 0.7f;
  bool showMrec = false;
  bool invokeScreenEndFirstTime = false;
  Event<> onLoadingScreenEnded;
  std::vector<PersistentCall> onLoadingScreenEndedCalls;  // "onLoadingScreenEnded" in data

  static inline Ref<MrecLoadingScreen> _instance;
  static inline bool isLoading = false;

  static void Reflect(Reflector<MrecLoadingScreen>& r);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  float lastFill() const { return _bar.lastFill; }
  bool mrecShown() const { return _mrecShown; }

 private:
  void EndScreen();

  LoadingBar _bar;  // no operation fills this screen quickly
  bool _firstTimeLoad = false;
  bool _mrecShown = false;
  bool _ended = false;
};

}  // namespace VantorelMonetization::AdsManagement
