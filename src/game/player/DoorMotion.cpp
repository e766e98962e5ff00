/*
 * Sets the leaf's angle afresh from the animator's state on each update, so leaving "door_open"
 * shuts it at once, while a finished opening holds because progress is clamped.
 */
#include "game/player/DoorMotion.h"

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Ease.h"

void DoorMotion::Reflect(Reflector<DoorMotion>& r) {
  r.Field("animator", &DoorMotion::animator).Field("leaf", &DoorMotion::leaf).Field("openAngle", &DoorMotion::openAngle);
}
HW_REGISTER_COMPONENT(DoorMotion)

void DoorMotion::Update() {
  if (!animator || !leaf || !animator->isActiveAndEnabled()) return;
  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
  float open = 0;
  if (state.motion == "door_open") {
    const float u = Mathf::Clamp01(state.normalizedTime);
    // Halfway through, this is 0.875, about -92 of the default -105 degrees.
    open = EaseValue(Ease::OutCubic, u);  // quick to start, settles gently
  }
  leaf->SetLocalRotation(Quaternion::Euler(0, openAngle * open, 0));
}
