#pragma once
// Spins its object about the local forward axis, for ever.
#include "engine/Engine.h"

template <class T>
class Reflector;

class rotator : public Component {
 public:
  float rotationSpeed = 50;  // degrees per second

  static void Reflect(Reflector<rotator>& r);
  void Update() override;
};
