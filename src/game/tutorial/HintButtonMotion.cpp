/*
 * Turns the animator's current motion into a uniform scale on each update, and leaves the scale
 * alone while the animator is missing or disabled.
 */
#include "game/tutorial/HintButtonMotion.h"

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Ease.h"

void HintButtonMotion::Reflect(Reflector<HintButtonMotion>& r) { r.Field("animator", &HintButtonMotion::animator); }
HW_REGISTER_COMPONENT(HintButtonMotion)

float HintButtonMotion::ScaleOf(const std::string& motion, float normalizedTime) {
  const float u = Mathf::Clamp01(normalizedTime);
  if (motion == "hint_hidden") return 0;
  // OutBack runs past 1 before it settles; InBack first dips below 0, so hiding starts with a
  // slight swell.
  if (motion == "hint_show") return EaseValue(Ease::OutBack, u);
  if (motion == "hint_hide") return 1 - EaseValue(Ease::InBack, u);
  return 1;
}

void HintButtonMotion::Update() {
  if (!animator || !animator->isActiveAndEnabled()) return;
  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
  transform()->SetLocalScale(Vector3::one * ScaleOf(state.motion, state.normalizedTime));
}
