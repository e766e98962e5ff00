/*
 * Opens and closes a panel by starting tweens whose delays set the order: background, body, listed
 * children, late element. isActive flips as soon as a call is accepted, not when its animation
 * ends, so repeated calls are ignored. Hiding is done by scaling the panel to zero; its own object
 * is not deactivated here.
 */
#include "game/ui/panels/PanelManager.h"

#include "engine/data/Reflect.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/addons/Extensions.h"

using AddOns::Extensions;

void PanelManager::Reflect(Reflector<PanelManager>& r) {
  r.Field("panelCategory", &PanelManager::panelCategory)
      .Field("openTime", &PanelManager::openTime)
      .Field("closeTime", &PanelManager::closeTime)
      .Field("bgFade", &PanelManager::bgFade)
      .Field("popScaleFact", &PanelManager::popScaleFact)
      .Field("sequentialPopupTime", &PanelManager::sequentialPopupTime)
      .Field("sequentialPopupDelay", &PanelManager::sequentialPopupDelay)
      .Field("latePopTime", &PanelManager::latePopTime)
      .Field("openDelay", &PanelManager::openDelay)
      .Field("pauseGameDelay", &PanelManager::pauseGameDelay)
      .Field("blackFadedBg", &PanelManager::blackFadedBg)
      .Field("mainPanelParent", &PanelManager::mainPanelParent)
      .Field("latePopObjRT", &PanelManager::latePopObjRT)
      .Field("sequentialPopupRTs", &PanelManager::sequentialPopupRTs)
      .Method("OpenPanel", &PanelManager::OpenPanel)
      .Method("ClosePanel", &PanelManager::ClosePanel)
      .Method("PauseGame", &PanelManager::PauseGame);
}
HW_REGISTER_COMPONENT(PanelManager)

void PanelManager::Awake() {
  transform()->SetLocalScale(Vector3::zero);
  _haveLatePopObject = static_cast<bool>(latePopObjRT);
  isActive = false;
  _panelRT = GetComponent<RectTransform>();
  _timeScaleAtPause = Time::timeScale;
}

void PanelManager::PauseGame() {
  // Kept for timeScaleAtPause(); ClosePanel sets the scale to 1 and doesn't read this value.
  _timeScaleAtPause = Time::timeScale;
  Time::timeScale = 0;
}

void PanelManager::OpenPanel() {
  // Activation comes first because Awake clears isActive and zeroes the scale; running after the
  // lines below, it would undo them.
  if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
  if (isActive) return;
  if (pauseGameDelay != 0) Invoke(&PanelManager::PauseGame, pauseGameDelay);
  isActive = true;
  transform()->SetLocalScale(Vector3::one);
  if (Image* bg = blackFadedBg) {
    bg->gameObject()->SetActive(true);
    Color c = bg->color;
    c.a = 0;
    bg->color = c;
    DOKill(bg->transform());
    // A fade left over from ClosePanel has to go, as its completion would switch the background
    // off again.
    Tweens::Kill(bg);
    DOFade(bg, bgFade, openTime).SetDelay(openDelay + sequentialPopupDelay);
  }
  if (mainPanelParent) {
    mainPanelParent->transform()->SetLocalScale(Vector3::zero);
    Extensions::PopUp(mainPanelParent->transform(), popScaleFact, openTime, openDelay, false, true);
  }
  for (size_t i = 0; i < sequentialPopupRTs.size(); ++i) {
    if (!sequentialPopupRTs[i]) continue;
    // With the default times the children start at 0.5, 0.6 and 0.7 seconds. An empty entry is
    // skipped but still uses up its slot.
    Extensions::PopUp(sequentialPopupRTs[i]->transform(), popScaleFact, sequentialPopupTime,
                      openTime + openDelay + sequentialPopupDelay * static_cast<float>(i), false, true);
  }
  if (_haveLatePopObject && latePopObjRT) {
    // A latePopTime of zero or less derives the delay from the list: four children at 0.15 give
    // 0.15 * 4 * 3 = 1.8 seconds.
    const float late = latePopTime > 0 ? latePopTime
                                       : sequentialPopupTime * static_cast<float>(sequentialPopupRTs.size()) * 3;
    Extensions::PopUp(latePopObjRT->transform(), popScaleFact, sequentialPopupTime, late + openDelay, false, true);
  }
}

void PanelManager::ClosePanel() {
  // Done before the isActive test, so game time resumes even if the panel is already closed.
  Time::timeScale = 1;
  if (!isActive) return;
  // A pause still pending would otherwise stop time after the panel has closed.
  CancelInvoke(&PanelManager::PauseGame);
  isActive = false;
  if (Image* bg = blackFadedBg) {
    Tweens::Kill(bg);
    Ref<Image> keep = bg;
    DOFade(bg, 0, closeTime).OnComplete([keep] {
      if (keep) keep->gameObject()->SetActive(false);
    });
  }
  if (_haveLatePopObject && latePopObjRT)
    Extensions::PopDown(latePopObjRT->transform(), popScaleFact, sequentialPopupTime, 0, false, false);
  for (const auto& rt : sequentialPopupRTs)
    if (rt) Extensions::PopDown(rt->transform(), popScaleFact, sequentialPopupTime, 0, false, false);
  if (mainPanelParent) {
    Transform* body = mainPanelParent->transform();
    DOKill(body);
    Ref<PanelManager> self = this;
    // The root keeps its scale until the body has shrunk, 0.2 + 0.5 seconds by default; zeroing it
    // sooner would hide the animation.
    DOScale(body, Vector3::zero, closeTime).SetDelay(0.2f).OnComplete([self] {
      if (self) self->transform()->SetLocalScale(Vector3::zero);
    });
  } else {
    transform()->SetLocalScale(Vector3::zero);
  }
}
