/*
 * Frees both ropes as soon as the segment count of either one changes, then stops polling through
 * isFree.
 */
#include "game/props/FreeOnCut.h"

#include "engine/data/Reflect.h"
#include "game/props/RopeCut.h"
#include "game/rope/TQRope.h"

void FreeOnCut::Reflect(Reflector<FreeOnCut>& r) { r.Base<TwoRopeWatch>(); }
HW_REGISTER_COMPONENT(FreeOnCut)

void FreeOnCut::Update() {
  if (isFree) return;
  if (IsFree(rightRope, rightRopeCount) || IsFree(leftRope, leftRopeCount)) {
    // Freeing the uncut rope too keeps it from holding the prop alone.
    RopeCut::Free(rightRope);
    RopeCut::Free(leftRope);
    isFree = true;
  }
}
