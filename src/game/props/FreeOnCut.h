#pragma once
// A prop held by two ropes: cutting either one drops it, both ropes letting go together.
#include "game/props/RopeWatch.h"

class FreeOnCut : public TwoRopeWatch {
 public:
  static void Reflect(Reflector<FreeOnCut>& r);
  void Update() override;
};
