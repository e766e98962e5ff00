/*
 * Lists the panel categories; the name table repeats each enumerator with its number, so the two
 * must change together.
 */
#pragma once
#include <cstdint>

#include "engine/data/EnumTraits.h"

enum class PanelType : std::int32_t {
  Main = 0,
  Gameplay = 1,
  Settings = 2,
  Win = 3,
  Failed = 4,
  Progression = 5,
  PurchaseableItemPopup = 6,
  RateUs = 7,
};
HW_ENUM_NAMES(PanelType, {"Main", 0}, {"Gameplay", 1}, {"Settings", 2}, {"Win", 3}, {"Failed", 4},
              {"Progression", 5}, {"PurchaseableItemPopup", 6}, {"RateUs", 7})
