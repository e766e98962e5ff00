#pragma once
// Keeps its object on the boy until ground comes within `groundDist` below it; then it stays
// where it is and the component goes.
#include "engine/Engine.h"

template <class T>
class Reflector;

namespace TQRope {

class CharacterFollower : public Component {
 public:
  Ref<Transform> characterTrans;
  float groundDist = 5;

  static void Reflect(Reflector<CharacterFollower>& r);
  void Update() override;
};

}  // namespace TQRope
