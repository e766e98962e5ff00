#pragma once
// Names for kinds of scripted moves; nothing branches on them yet.
#include <cstdint>

namespace AddOns {

enum class MovementType : std::int32_t { Linear = 0, Bezier = 1, LandedBezier = 2 };
enum class MovementCategory : std::int32_t { OneByOne = 0, Whole = 1, TimerBased = 2 };

}  // namespace AddOns
