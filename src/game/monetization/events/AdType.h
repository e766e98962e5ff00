#pragma once
// Ad formats, shared by the ads and the analytics code. Constant names appear as text in events.
#include <cstdint>

#include "engine/data/EnumTraits.h"

enum class AdType : std::int32_t {
  Banner = 0,
  Mrec = 1,
  Interstitial = 2,
  Rewarded = 3,
  AppOpen = 4,
  NativeAd = 5,
  CollapsableBanner = 6,
  TabBanner = 7,
  Undefined = 8,
};

HW_ENUM_NAMES(AdType, {"Banner", 0}, {"Mrec", 1}, {"Interstitial", 2}, {"Rewarded", 3},
              {"AppOpen", 4}, {"NativeAd", 5}, {"CollapsableBanner", 6}, {"TabBanner", 7},
              {"Undefined", 8})
