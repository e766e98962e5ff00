#pragma once
// A falling prop that passes through ropes, the boy and other props until it reaches the ground,
// where it turns solid.
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;
class Collider;

class FreezeProp : public Component {
 public:
  std::vector<Ref<Collider>> colliders;  // its own and its children's, filled at the first frame

  static void Reflect(Reflector<FreezeProp>& r);
  void Start() override;
  void OnTriggerEnter(Collider* other) override;
};
