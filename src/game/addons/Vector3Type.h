/*
 * Declares four directions and None, each paired with its name and number.
 */
#pragma once
#include <cstdint>

#include "engine/data/EnumTraits.h"

enum class Vector3Type : std::int32_t { None = 0, Forward = 1, Back = 2, Right = 3, Left = 4 };
HW_ENUM_NAMES(Vector3Type, {"None", 0}, {"Forward", 1}, {"Back", 2}, {"Right", 3}, {"Left", 4})
