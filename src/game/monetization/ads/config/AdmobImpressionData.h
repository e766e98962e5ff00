#pragma once
// What an AdMob ad was requested with, kept per format so that its later revenue report knows
// which unit and type it belongs to.
#include <string>

#include "game/monetization/events/AdType.h"

namespace VantorelMonetization::AdsManagement {

struct AdmobImpressionData {
  std::string adUnit;
  AdType adType = AdType::Banner;
};

}  // namespace VantorelMonetization::AdsManagement
