#include "game/props/ActivateOnFree.h"

#include "engine/data/Reflect.h"
#include "game/obstacles/Obstacle.h"
#include "game/props/RopeCut.h"
#include "game/rope/TQRope.h"

void ActivateOnFree::Reflect(Reflector<ActivateOnFree>& r) { r.Base<OneRopeWatch>(); }
HW_REGISTER_COMPONENT(ActivateOnFree)

void ActivateOnFree::Update() {
  // The test runs every frame (its side effect on the end point too), the activation once.
  if (!IsFree(rope, ropeCount) || isFree) return;
  RopeCut::Free(rope);
  isFree = true;
  if (auto* obstacle = GetComponent<Obstacle>()) obstacle->Activate();
}
