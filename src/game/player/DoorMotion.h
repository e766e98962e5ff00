#pragma once
// The exit door's procedural animation: its animator keeps the states, this swings the leaf
// open while the animator plays the "door_open" motion.
#include "engine/Engine.h"

template <class T>
class Reflector;
class Animator;

class DoorMotion : public Component {
 public:
  Ref<Animator> animator;
  Ref<Transform> leaf;     // turns about its own y axis (the hinge side)
  float openAngle = -105;  // degrees once fully open

  static void Reflect(Reflector<DoorMotion>& r);
  void Update() override;
};
