#pragma once
// A piece of a skin (shirt, sleeve, trouser leg, cap) worn on one of the boy's bones. Skins are
// whole objects switched on and off, while the bones are shared by all of them, so each piece
// follows its bone after the pose and the ragdoll have moved it. The piece's own local position
// and rotation, as placed in data, are its offset in the bone's frame.
#include <string>

#include "engine/Engine.h"

template <class T>
class Reflector;

class CharacterSkinPart : public Component {
 public:
  Ref<Transform> bone;
  std::string bonePath;  // below the boy's root (the object with Character), when `bone` is unset

  static void Reflect(Reflector<CharacterSkinPart>& r);
  void Awake() override;
  void LateUpdate() override;

 private:
  Vector3 offsetPosition_;
  Quaternion offsetRotation_;
};
