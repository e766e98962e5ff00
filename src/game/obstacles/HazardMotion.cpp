/*
 * Offsets a part from the rest pose saved in Start, rebuilding its scale or position from that
 * pose each frame, so swings never add up and any other animator state puts the part back at rest.
 */
#include "game/obstacles/HazardMotion.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"

void HazardMotion::Reflect(Reflector<HazardMotion>& r) {
  r.Field("animator", &HazardMotion::animator)
      .Field("part", &HazardMotion::part)
      .Field("motion", &HazardMotion::motion)
      .Field("axis", &HazardMotion::axis)
      .Field("amount", &HazardMotion::amount)
      .Field("wobbles", &HazardMotion::wobbles)
      .Field("moveInsteadOfScale", &HazardMotion::moveInsteadOfScale);
}
HW_REGISTER_COMPONENT(HazardMotion)

void HazardMotion::Start() {
  if (!part) return;
  restScale_ = part->localScale();
  restPosition_ = part->localPosition();
}

void HazardMotion::Update() {
  if (!part || !animator || !animator->isActiveAndEnabled()) return;
  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
  float swing = 0;
  if (state.motion == motion) {
    const float u = Mathf::Clamp01(state.normalizedTime);
    // The factor (1 - u) fades the swing to 0 by the end of the clip. With the default amount and
    // wobbles, u = 1/6 gives 0.5 * 5/6 * sin(pi/2), about 0.42.
    swing = amount * (1 - u) * std::sin(Mathf::PI * wobbles * u);
  }
  if (moveInsteadOfScale) {
    part->SetLocalPosition(restPosition_ + axis * swing);
  } else {
    const Vector3 s = restScale_;
    part->SetLocalScale({s.x * (1 + axis.x * swing), s.y * (1 + axis.y * swing), s.z * (1 + axis.z * swing)});
  }
}
