#pragma once
// Sits on the root of every prison-level template: the reward index of that prison level.
#include <cstdint>

#include "engine/Engine.h"

template <class T>
class Reflector;

class PrisonLevelData : public Component {
 public:
  std::int32_t indexLevel = 0;
  static void Reflect(Reflector<PrisonLevelData>& r);
};
