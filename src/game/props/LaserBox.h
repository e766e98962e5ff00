#pragma once
// A laser box on two ropes. Cutting the left rope switches its laser off (the beams go); the box
// drops only once both ropes are cut. The right rope alone changes nothing.
#include "game/props/RopeWatch.h"

class LaserBox : public TwoRopeWatch {
 public:
  static void Reflect(Reflector<LaserBox>& r);
  void Update() override;
};
