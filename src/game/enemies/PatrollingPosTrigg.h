#pragma once
// A trigger volume (tagged "PatrollingPosTrigg" or "VillanPatrollingPosTrigg") that hands an
// entering enemy its patrol route.
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;

class PatrollingPosTrigg : public Component {
 public:
  std::vector<Ref<Transform>> patrollingPositions;

  static void Reflect(Reflector<PatrollingPosTrigg>& r);
};
