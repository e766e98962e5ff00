/*
 * Records the piece's placed offset in Awake, finds its bone by path if none is set, and then
 * moves the piece with that bone in each LateUpdate.
 */
#include "game/player/CharacterSkinPart.h"

#include "engine/data/Reflect.h"
#include "game/player/Character.h"

void CharacterSkinPart::Reflect(Reflector<CharacterSkinPart>& r) {
  r.Field("bone", &CharacterSkinPart::bone).Field("bonePath", &CharacterSkinPart::bonePath);
}
HW_REGISTER_COMPONENT(CharacterSkinPart)

void CharacterSkinPart::Awake() {
  // Must be read before the first LateUpdate, which overwrites the piece's own position and
  // rotation.
  offsetPosition_ = transform()->localPosition();
  offsetRotation_ = transform()->localRotation();
  if (bone || bonePath.empty()) return;
  if (Character* owner = GetComponentInParent<Character>()) bone = owner->transform()->Find(bonePath);
  if (!bone) Debug::LogWarning("skin part \"" + gameObject()->name + "\": no bone \"" + bonePath + "\"");
}

void CharacterSkinPart::LateUpdate() {
  if (!bone) return;
  transform()->SetPositionAndRotation(bone->TransformPoint(offsetPosition_), bone->rotation() * offsetRotation_);
}
