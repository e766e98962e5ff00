#pragma once
#include <cstdint>

namespace ZVL::GT::Enumerations {

// Stored with each node; the run time works from levels instead.
enum class GTUnlockState : std::int32_t { Locked = 0, Unlockable = 1, Unlocked = 2 };

}  // namespace ZVL::GT::Enumerations

#include "engine/data/EnumTraits.h"
HW_ENUM_NAMES(ZVL::GT::Enumerations::GTUnlockState, {"Locked", 0}, {"Unlockable", 1}, {"Unlocked", 2});
