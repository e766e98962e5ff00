#pragma once
// How AddForce and AddTorque apply their vector. Values as the usual engines number them.
#include "engine/data/EnumTraits.h"

enum class ForceMode {
  Force = 0,           // continuous, over the next fixed step, scaled by mass
  Impulse = 1,         // at once, scaled by mass
  VelocityChange = 2,  // at once, ignoring mass
  Acceleration = 5,    // continuous, ignoring mass
};
HW_ENUM_NAMES(ForceMode, {"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5})
