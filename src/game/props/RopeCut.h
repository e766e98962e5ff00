#pragma once
// The cut test every rope watcher shares: a rope counts as cut once its segment count differs
// from the one recorded at the first frame (a cut splits the segment list; a rope that is gone
// has none). Polled every frame; no rope event is used.
#include <cstdint>

namespace TQRope {
class TQRope;
}

namespace RopeCut {

std::int32_t PiecesOf(const TQRope::TQRope* rope);
// Cut since `count` was recorded. When it is, the rope's end point (if any) turns dynamic, on
// every call.
bool IsFree(TQRope::TQRope* rope, std::int32_t count);
// Every segment of the rope, then its end point, turns dynamic: the rope lets its load drop.
void Free(TQRope::TQRope* rope);
// Only the end point turns dynamic.
void FreeEndPoint(TQRope::TQRope* rope);

}  // namespace RopeCut
