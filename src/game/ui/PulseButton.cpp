#include "game/ui/PulseButton.h"

#include "engine/tween/TransformTweens.h"

IEnumerator PulseButton::AfterPopIn(Ref<Transform> button) {
  co_await WaitUntil([button] {
    if (!button) return true;
    const Vector3 s = button->localScale();
    return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f;  // exactly: the pop-in has landed
  });
  if (!button) co_return;
  co_await WaitForSeconds(0.5f);
  if (!button) co_return;
  DOScale(button.get(), Vector3::one * 1.1f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}
