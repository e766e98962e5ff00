/*
 * Each frame casts its ground ray from the position copied last frame, then copies the target's
 * current one; that copy still runs in the frame that requests the destroy.
 */
#include "game/rope/CharacterFollower.h"

#include "engine/data/Reflect.h"
#include "physics/Physics.h"

namespace TQRope {

void CharacterFollower::Reflect(Reflector<CharacterFollower>& r) {
  r.Field("characterTrans", &CharacterFollower::characterTrans).Field("groundDist", &CharacterFollower::groundDist);
}

void CharacterFollower::Update() {
  if (Physics::Raycast(transform()->position(), Vector3::down, groundDist, LayerMask::GetMask({"Ground"})))
    Destroy(this);
  if (characterTrans) transform()->SetPosition(characterTrans->position());
}

}  // namespace TQRope

HW_REGISTER_COMPONENT(TQRope::CharacterFollower)
