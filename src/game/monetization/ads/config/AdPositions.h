#pragma once
// Where each network places its banner views, in that network's own set of positions, and the
// debug geography handed to the consent request.
#include <cstdint>

#include "engine/data/EnumTraits.h"

namespace VantorelMonetization::AdsManagement {

// AdMob's placements.
enum class AdmobAdPosition : std::int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};

// MAX's placements.
enum class MaxBannerPosition : std::int32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};
// MAX's placements of its other ad views (MRECs): a type of its own in MAX, same set.
enum class MaxAdViewPosition : std::int32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

// The consent service's debug geography: pretend the device is inside or outside the EEA.
enum class ConsentDebugGeography : std::int32_t { Disabled = 0, EEA = 1, NotEEA = 2 };

}  // namespace VantorelMonetization::AdsManagement

HW_ENUM_NAMES(VantorelMonetization::AdsManagement::AdmobAdPosition, {"Top", 0}, {"Bottom", 1},
              {"TopLeft", 2}, {"TopRight", 3}, {"BottomLeft", 4}, {"BottomRight", 5},
              {"Center", 6})
HW_ENUM_NAMES(VantorelMonetization::AdsManagement::MaxBannerPosition, {"TopLeft", 0},
              {"TopCenter", 1}, {"TopRight", 2}, {"Centered", 3}, {"CenterLeft", 4},
              {"CenterRight", 5}, {"BottomLeft", 6}, {"BottomCenter", 7}, {"BottomRight", 8})
HW_ENUM_NAMES(VantorelMonetization::AdsManagement::MaxAdViewPosition, {"TopLeft", 0},
              {"TopCenter", 1}, {"TopRight", 2}, {"Centered", 3}, {"CenterLeft", 4},
              {"CenterRight", 5}, {"BottomLeft", 6}, {"BottomCenter", 7}, {"BottomRight", 8})
HW_ENUM_NAMES(VantorelMonetization::AdsManagement::ConsentDebugGeography, {"Disabled", 0},
              {"EEA", 1}, {"NotEEA", 2})
