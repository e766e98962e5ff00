#pragma once
// One entry of the ads configuration's list of Adjust tokens sent when a given level is won.
#include <cstdint>
#include <string>

template <class T>
class Reflector;

namespace VantorelMonetization::AdsManagement {

struct AdjustLevelTokenData {
  std::int32_t levelNumber = 0;
  std::string token;
  static void Reflect(Reflector<AdjustLevelTokenData>& r);
};

}  // namespace VantorelMonetization::AdsManagement
