/*
 * Scales an object up along a curve, one step per Update. The PopUp overloads store their settings
 * and end in the plain PopUp, which stamps the start time. Start must run before the first step,
 * because it records the full scale in _maxScale that Update multiplies.
 */
#include "game/addons/PopUpEffect.h"

#include "engine/data/Reflect.h"

namespace AddOns {

void PopUpEffect::Reflect(Reflector<PopUpEffect>& r) {
  r.Field("_scaleCurve", &PopUpEffect::_scaleCurve).Method("PopUp", static_cast<void (PopUpEffect::*)()>(&PopUpEffect::PopUp));
}
HW_REGISTER_COMPONENT(PopUpEffect)

void PopUpEffect::Start() {
  _originalScale = Vector3::zero;
  _maxScale = transform()->localScale();
  transform()->SetLocalScale(Vector3::zero);
  _destroyOnComplete = true;
}

void PopUpEffect::Update() {
  if (!_poppingUp) return;
  // A duration of zero or less counts as finished, which also avoids dividing by zero.
  const float t = _bounceTime > 0 ? Mathf::Clamp01((Time::time - _startTime) / _bounceTime) : 1.0f;
  const float k = Mathf::Clamp01(_scaleCurve.Evaluate(t));
  transform()->SetLocalScale(_maxScale * k);
  if (t < 1) return;
  // Cleared before the callback, so that a PopUp call made inside it is not turned away as already
  // running.
  _poppingUp = false;
  if (_onPopUpComplete) _onPopUpComplete();
  if (_destroyOnComplete) Destroy(this);
}

void PopUpEffect::PopUp(float duration, const AnimationCurve& animationCurve, std::function<void()> onPopUpComplete,
                        bool destroyOnComplete) {
  // Stored even while a pop runs: 0.5 s into a 1 s pop, a new duration of 2 moves t from 0.5 back
  // to 0.25.
  _bounceTime = duration;
  _scaleCurve = animationCurve;
  _onPopUpComplete = std::move(onPopUpComplete);
  _destroyOnComplete = destroyOnComplete;
  PopUp();
}

void PopUpEffect::PopUp(float duration, std::function<void()> onPopUpComplete, bool destroyOnComplete) {
  _bounceTime = duration;
  _onPopUpComplete = std::move(onPopUpComplete);
  _destroyOnComplete = destroyOnComplete;
  PopUp();
}

void PopUpEffect::PopUp(float duration, const AnimationCurve& animationCurve, bool destroyOnComplete) {
  _bounceTime = duration;
  _scaleCurve = animationCurve;
  _destroyOnComplete = destroyOnComplete;
  PopUp();
}

// Keeps the curve and callback already set, so an earlier callback is called again.
void PopUpEffect::PopUp(float duration, bool destroyOnComplete) {
  _bounceTime = duration;
  _destroyOnComplete = destroyOnComplete;
  PopUp();
}

void PopUpEffect::PopUp() {
  if (_poppingUp) return;  // a running pop keeps its start time
  _poppingUp = true;
  _startTime = Time::time;
}

}  // namespace AddOns
