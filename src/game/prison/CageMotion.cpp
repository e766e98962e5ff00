/*
 * Drives the cage door's angle and the meshes' alpha from the animator's state. Both values are
 * remembered and move one way only, the door towards open and the alpha towards 0, so a replayed
 * state cannot undo them.
 */
#include "game/prison/CageMotion.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Ease.h"
#include "engine/render/MeshRenderer.h"

void CageMotion::Reflect(Reflector<CageMotion>& r) {
  r.Field("animator", &CageMotion::animator).Field("door", &CageMotion::door).Field("openAngle", &CageMotion::openAngle);
}
HW_REGISTER_COMPONENT(CageMotion)

void CageMotion::Update() {
  if (!animator || !animator->isActiveAndEnabled()) return;
  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
  const float u = Mathf::Clamp01(state.normalizedTime);
  // A bounce replays the states: an open door stays open and a fading cage does not come back.
  if (state.motion == "cage_door_open") {
    opened_ = std::max(opened_, EaseValue(Ease::OutCubic, u));  // swings quickly, settles gently
  } else if (state.motion == "cage_fade") {
    // Forces the door fully open even if the opening state was cut short.
    opened_ = 1;
    SetAlpha(std::min(alpha_, 1 - u));
  }
  if (door) door->SetLocalRotation(Quaternion::Euler(0, openAngle * opened_, 0));
}

void CageMotion::SetAlpha(float a) {
  // At the very start of the fade alpha is still 1, so no materials are touched until it really
  // drops.
  if (a == alpha_) return;
  // Gathers the materials once, inactive children included; later steps reuse the list.
  if (faded_.empty())
    for (MeshRenderer* mesh : GetComponentsInChildren<MeshRenderer>(true)) {
      std::shared_ptr<Material> own = mesh->material();
      own->shader = ShaderKind::Transparent;  // lit, but blended
      faded_.push_back(own);
    }
  alpha_ = a;
  for (auto& m : faded_) m->color.a = a;
}
