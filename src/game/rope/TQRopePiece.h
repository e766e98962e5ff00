#pragma once
// One rope segment: keeps its body's speed within bounds (light segments otherwise whip about
// when a cut releases them) and holds still after it lands on the ground.
#include "engine/Engine.h"

template <class T>
class Reflector;
class Rigidbody;

namespace TQRope {

class TQRopePiece : public Component {
 public:
  Ref<Rigidbody> rb;
  Vector3 maxLinearVelocity{5.0f, 5.0f, 5.0f};
  Vector3 minLinearVelocity{-5.0f, -19.62f, -5.0f};
  Vector3 maxAngularVelocity{5.0f, 5.0f, 5.0f};
  Vector3 minAngularVelocity{-5.0f, -19.62f, -5.0f};
  bool IsCut = false;     // the segment a cut happened at; the cutter ignores it
  bool IsLimits = false;  // apply the velocity clamps
  bool IsTouched = false; // while true the segment may not turn

  static void Reflect(Reflector<TQRopePiece>& r);
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  void UnFreeze();
  void Freeze();
};

}  // namespace TQRope
