#pragma once
// Arms the hazard on its own object once its rope is cut: falling hazards drop, path chainsaws
// start their round.
#include "game/props/RopeWatch.h"

class ActivateOnFree : public OneRopeWatch {
 public:
  static void Reflect(Reflector<ActivateOnFree>& r);
  void Update() override;
};
