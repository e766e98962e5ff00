#pragma once
// What an enemy is doing. The numbers are fixed: level data and the run report read them.
#include <cstdint>

#include "engine/data/EnumTraits.h"

enum class EnemyState : std::int32_t {
  Idle = 0,
  Walking = 1,
  Jumping = 2,
  Falling = 3,
  Landing = 4,
  Attacking = 5,
  Dead = 6,  // a value only: death is marked by isDead
  Eating = 7,
};

HW_ENUM_NAMES(EnemyState, {"Idle", 0}, {"Walking", 1}, {"Jumping", 2}, {"Falling", 3},
              {"Landing", 4}, {"Attacking", 5}, {"Dead", 6}, {"Eating", 7})
