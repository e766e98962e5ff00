/*
 * Only exposes the route list to reflection; the component runs nothing itself.
 */
#include "game/enemies/PatrollingPosTrigg.h"

#include "engine/data/Reflect.h"

void PatrollingPosTrigg::Reflect(Reflector<PatrollingPosTrigg>& r) {
  r.Field("patrollingPositions", &PatrollingPosTrigg::patrollingPositions);
}
HW_REGISTER_COMPONENT(PatrollingPosTrigg)
