#pragma once
// The two kinds of enemy. An enemy never attacks one of its own kind.
#include <cstdint>

#include "engine/data/EnumTraits.h"

enum class EnemyType : std::int32_t {
  Villan = 0,
  Bear = 1,
};

HW_ENUM_NAMES(EnemyType, {"Villan", 0}, {"Bear", 1})
