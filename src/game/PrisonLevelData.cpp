/*
 * Makes the level index a reflected field and registers the component.
 */
#include "game/PrisonLevelData.h"

#include "engine/data/Reflect.h"

void PrisonLevelData::Reflect(Reflector<PrisonLevelData>& r) {
  r.Field("indexLevel", &PrisonLevelData::indexLevel);
}

HW_REGISTER_COMPONENT(PrisonLevelData)
