#pragma once
// The procedural animation of a hazard part: while its animator plays `motion`, the part's local
// scale (or position) swings along `axis` and settles back, `wobbles` half-swings over the
// clip. The spring's coil squashes and stretches with it; the cannon's barrel recoils.
#include <string>

#include "engine/Engine.h"

template <class T>
class Reflector;
class Animator;

class HazardMotion : public Component {
 public:
  Ref<Animator> animator;
  Ref<Transform> part;
  std::string motion;
  Vector3 axis = Vector3::up;
  float amount = 0.5f;
  float wobbles = 3;
  bool moveInsteadOfScale = false;

  static void Reflect(Reflector<HazardMotion>& r);
  void Start() override;
  void Update() override;

 private:
  Vector3 restScale_ = Vector3::one;
  Vector3 restPosition_;
};
