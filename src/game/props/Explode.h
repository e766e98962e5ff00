#pragma once
// An explodable object (a crate): a bomb's blast removes its whole-body collider, body and the
// object standing in for it, and throws its loose pieces away from the bomb and upwards.
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;
class Collider;
class Rigidbody;

class Explode : public Component {
 public:
  Ref<Collider> m_Collider;
  Ref<Rigidbody> m_Rigidbody;
  Ref<GameObject> obstacle;
  std::vector<Ref<Rigidbody>> pieces;
  float explosionForce = 10;

  static void Reflect(Reflector<Explode>& r);
  void ExplodeObject(Vector3 explosionDirection);
};
