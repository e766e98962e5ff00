#pragma once
// One star of the rate-us row: pressing it rates with its position in the row (1 to 5).
#include "engine/Engine.h"

class RateUsStarButton : public Component {
 public:
  int starCount = 1;
  static void Reflect(Reflector<RateUsStarButton>& r);
  void Rate();
};
