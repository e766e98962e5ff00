#pragma once
// How a shop entry is unlocked.
#include <cstdint>

#include "engine/data/EnumTraits.h"

enum class UnlockType : std::int32_t {
  Cash = 0,         // bought with coins
  RescueLevel = 1,  // rewarded video, offered from a given level on
  Progression = 2,  // rewarded video once the entry's progress reaches 100
};
HW_ENUM_NAMES(UnlockType, {"Cash", 0}, {"RescueLevel", 1}, {"Progression", 2})
