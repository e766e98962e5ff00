/*
 * Loops a vertical tween while enabled; on disable it stops the tween and restores the position
 * saved by OnEnable, so that the next bob does not start from a shifted place.
 */
#include "game/tutorial/HintPointer.h"

#include "engine/data/Reflect.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/ui/RectTransform.h"

void HintPointer::Reflect(Reflector<HintPointer>& r) { r.Field("bob", &HintPointer::bob); }
HW_REGISTER_COMPONENT(HintPointer)

void HintPointer::OnEnable() {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  rest_ = rect->anchoredPosition();
  atRest_ = false;
  bobbing_ = DOAnchorPosY(rect, rest_.y - bob, kBobSeconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void HintPointer::OnDisable() {
  bobbing_.Kill();
  // No rest_ has been captured yet, or it is already restored.
  if (atRest_) return;
  if (auto* rect = GetComponent<RectTransform>()) rect->SetAnchoredPosition(rest_);
  atRest_ = true;
}
