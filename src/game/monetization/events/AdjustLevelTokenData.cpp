/*
 * Registers the level number and token under their field names so that reflected configuration
 * data can fill them.
 */
#include "game/monetization/events/AdjustLevelTokenData.h"

#include "engine/data/Reflect.h"

namespace VantorelMonetization::AdsManagement {

void AdjustLevelTokenData::Reflect(Reflector<AdjustLevelTokenData>& r) {
  r.Field("levelNumber", &AdjustLevelTokenData::levelNumber).Field("token", &AdjustLevelTokenData::token);
}

}  // namespace VantorelMonetization::AdsManagement
