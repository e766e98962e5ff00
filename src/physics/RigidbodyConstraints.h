/*
 * Defines the freeze flags as an int bit mask, a name table for them, and constexpr operators that
 * keep combined values in the enum type. The six axis bits run from 2 to 64 and add up to 126.
 */
#pragma once
// Freeze flags of a rigid body; combine with | (122 = freeze position X and Z and all rotation).
#include "engine/data/EnumTraits.h"

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
// Names and values are repeated by hand here, so a change to the enum must be made in this table
// too.
HW_ENUM_NAMES(RigidbodyConstraints, {"None", 0}, {"FreezePositionX", 2}, {"FreezePositionY", 4},
              {"FreezePositionZ", 8}, {"FreezeRotationX", 16}, {"FreezeRotationY", 32},
              {"FreezeRotationZ", 64}, {"FreezePosition", 14}, {"FreezeRotation", 112},
              {"FreezeAll", 126})

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
// Masking with 126 keeps the complement within the six flags: ~FreezePosition gives 112, which
// equals FreezeRotation.
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & 126);
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
  return a = a | b;
}
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) {
  return a = a & b;
}
