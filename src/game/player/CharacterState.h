#pragma once
// What the boy is doing. The numbers are fixed: other code and the run report read them.
#include <cstdint>

#include "engine/data/EnumTraits.h"

enum class CharacterState : std::int32_t {
  Hanging = 0,
  Falling = 1,
  Landing = 2,
  Running = 3,
  Happy = 4,
  Dead = 5,
  Jumping = 6,
};

HW_ENUM_NAMES(CharacterState, {"Hanging", 0}, {"Falling", 1}, {"Landing", 2}, {"Running", 3},
              {"Happy", 4}, {"Dead", 5}, {"Jumping", 6})
