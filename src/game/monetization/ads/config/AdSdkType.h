#pragma once
// Enumerations shared by the ads layer. Constant names are read from the ads configuration and
// some appear as analytics text, so they keep their exact spelling.
#include <cstdint>

#include "engine/data/EnumTraits.h"

namespace VantorelMonetization::AdsManagement {

// The two mediation networks.
enum class AdSdkType : std::int32_t { Applovin = 0, Admob = 1 };

// Services that can receive paid-ad (revenue) reports.
enum class PaidEventsSDKs : std::int32_t { None = 0, Firebase = 1, Adjust = 4 };

}  // namespace VantorelMonetization::AdsManagement

// Width of the AdMob banner: Full = full-width adaptive, Half = adaptive at 320.
enum class BannerWidth : std::int32_t { Full = 0, Half = 1 };

HW_ENUM_NAMES(VantorelMonetization::AdsManagement::AdSdkType, {"Applovin", 0}, {"Admob", 1})
HW_ENUM_NAMES(VantorelMonetization::AdsManagement::PaidEventsSDKs, {"None", 0}, {"Firebase", 1},
              {"Adjust", 4})
HW_ENUM_NAMES(BannerWidth, {"Full", 0}, {"Half", 1})
