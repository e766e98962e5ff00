/*
 * Gives rope-watching props their shared base: Start records the segment counts, and a derived
 * class passes a rope with its count to IsFree from its own Update. A derived class that overrides
 * Start has to call the base version, or the counts are not taken.
 */
#include "game/props/RopeWatch.h"

#include "engine/data/Reflect.h"
#include "game/props/RopeCut.h"
#include "game/rope/TQRope.h"

void OneRopeWatch::Reflect(Reflector<OneRopeWatch>& r) {
  r.Field("rope", &OneRopeWatch::rope).Field("ropeCount", &OneRopeWatch::ropeCount).Field("isFree", &OneRopeWatch::isFree);
}

// A missing rope records 0 and goes on matching it, so it does not read as cut.
void OneRopeWatch::Start() { ropeCount = RopeCut::PiecesOf(rope.get()); }

bool OneRopeWatch::IsFree(TQRope::TQRope* watched, std::int32_t count) { return RopeCut::IsFree(watched, count); }

void TwoRopeWatch::Reflect(Reflector<TwoRopeWatch>& r) {
  r.Field("rightRope", &TwoRopeWatch::rightRope)
      .Field("rightRopeCount", &TwoRopeWatch::rightRopeCount)
      .Field("leftRope", &TwoRopeWatch::leftRope)
      .Field("leftRopeCount", &TwoRopeWatch::leftRopeCount)
      .Field("isFree", &TwoRopeWatch::isFree);
}

void TwoRopeWatch::Start() {
  rightRopeCount = RopeCut::PiecesOf(rightRope.get());
  leftRopeCount = RopeCut::PiecesOf(leftRope.get());
}

// More than a query: when the rope is cut, the call also makes its end point dynamic.
bool TwoRopeWatch::IsFree(TQRope::TQRope* watched, std::int32_t count) { return RopeCut::IsFree(watched, count); }
