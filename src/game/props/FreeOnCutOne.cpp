/*
 * Watches one rope; when it is cut, frees its segments and end point, then raises the event once.
 */
#include "game/props/FreeOnCutOne.h"

#include "engine/data/Reflect.h"
#include "game/props/RopeCut.h"
#include "game/rope/TQRope.h"
#include "physics/Joint.h"

void FreeOnCutOne::Reflect(Reflector<FreeOnCutOne>& r) {
  r.Base<OneRopeWatch>().Field("OnFree", &FreeOnCutOne::OnFree).Method("DetatchJointComponent", &FreeOnCutOne::DetatchJointComponent);
}
HW_REGISTER_COMPONENT(FreeOnCutOne)

void FreeOnCutOne::Update() {
  if (isFree || !IsFree(rope, ropeCount)) return;
  RopeCut::Free(rope);
  // Set before the event goes out, so a listener that leads back into Update cannot raise it
  // again.
  isFree = true;
  if (OnFree.HasListeners()) OnFree.Invoke(this);
}

void FreeOnCutOne::DetatchJointComponent() {
  if (auto* joint = GetComponent<Joint>()) Destroy(joint);
}
