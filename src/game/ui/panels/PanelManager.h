#pragma once
// Animates one screen in and out: the dimmed background fades, the body pops up from zero, the
// listed children pop one after another and an optional late element pops last. It can pause the
// game a while after opening; closing always gives game time back.
#include <vector>

#include "engine/Engine.h"
#include "game/ui/panels/PanelType.h"

class Image;
class RectTransform;

class PanelManager : public Component {
 public:
  bool isActive = false;
  PanelType panelCategory = PanelType::Main;
  float openTime = 0.5f;
  float closeTime = 0.5f;
  float bgFade = 0.3f;
  float popScaleFact = 1.2f;
  float sequentialPopupTime = 0.15f;
  float sequentialPopupDelay = 0.1f;
  float latePopTime = 2;
  float openDelay = 0;
  float pauseGameDelay = 0;
  Ref<Image> blackFadedBg;
  Ref<RectTransform> mainPanelParent;
  Ref<RectTransform> latePopObjRT;
  std::vector<Ref<RectTransform>> sequentialPopupRTs;

  static void Reflect(Reflector<PanelManager>& r);
  void Awake() override;

  void OpenPanel();
  void ClosePanel();
  // The scheduled pause.
  void PauseGame();

  float timeScaleAtPause() const { return _timeScaleAtPause; }

 private:
  bool _haveLatePopObject = false;
  Ref<RectTransform> _panelRT;
  float _timeScaleAtPause = 1;
};
