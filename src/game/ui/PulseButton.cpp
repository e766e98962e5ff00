/*
 * Polls the button's scale until it lands on one, waits out the delay, then starts an endless
 * tween and destroys itself; the tween targets the transform, not this component.
 */
#include "game/ui/PulseButton.h"

#include "engine/tween/TransformTweens.h"

PulseButton* PulseButton::AfterPopIn(Transform* button, std::function<void()> started) {
  if (!button) return nullptr;
  auto* pulse = button->gameObject()->AddComponent<PulseButton>();
  pulse->started_ = std::move(started);
  return pulse;
}

void PulseButton::Update() {
  if (settledFor_ < 0) {
    const Vector3 s = transform()->localScale();
    if (!(s.x == 1.0f && s.y == 1.0f && s.z == 1.0f)) return;  // exactly: the pop-in has landed
    settledFor_ = 0;
    return;
  }
  settledFor_ += Time::deltaTime;
  if (settledFor_ < kSettleWait) return;
  DOScale(transform(), Vector3::one * 1.1f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  // Taken out first, so that the callback no longer depends on the component being destroyed.
  auto started = std::move(started_);
  Destroy(this);
  if (started) started();
}
