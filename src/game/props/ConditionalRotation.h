#pragma once
// A platform or lever on two ropes that tilts when its left rope is cut while the right one still
// holds. Once the right rope has gone first, it never tilts.
#include "game/props/RopeWatch.h"

class ConditionalRotation : public TwoRopeWatch {
 public:
  float rotationAngle = -30;  // degrees about the local z axis once released
  bool initialRotation = false;
  float initialRotationAngle = 0;
  float rotationTime = 1.5f;

  static void Reflect(Reflector<ConditionalRotation>& r);
  void Start() override;
  void Update() override;
};
