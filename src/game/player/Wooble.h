#pragma once
// Pushes its body along world x for a second, then the other way for a second, and so on.
#include "engine/Engine.h"

template <class T>
class Reflector;
class Rigidbody;

class Wooble : public Component {
 public:
  Ref<Rigidbody> rb;
  float force = 5;
  float timer = 1;  // seconds left in this direction
  float dir = 1;

  static void Reflect(Reflector<Wooble>& r);
  void Start() override;
  void Update() override;
};
