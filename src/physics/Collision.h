#pragma once
// What a contact message carries, seen from the receiving side.
#include <vector>

#include "engine/math/Vector3.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;            // out of the other collider, towards this one
  float separation = 0.0f;   // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

class Collision {
 public:
  Collider* collider = nullptr;     // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;   // its body, if any
  Transform* transform = nullptr;   // its body's transform, else its own
  std::vector<ContactPoint> contacts;
  Vector3 relativeVelocity;         // the other's velocity minus this one's, before the touch

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};
