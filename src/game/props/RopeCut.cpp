/*
 * Compares segment counts to detect a cut, and releases a rope by making its bodies non-kinematic.
 */
#include "game/props/RopeCut.h"

#include "game/rope/TQRope.h"
#include "physics/Rigidbody.h"

namespace RopeCut {

namespace {
void MakeDynamic(Transform* t) {
  if (!t) return;
  if (auto* body = t->GetComponent<Rigidbody>()) body->SetIsKinematic(false);
}
}  // namespace

std::int32_t PiecesOf(const TQRope::TQRope* rope) {
  return rope ? static_cast<std::int32_t>(rope->pieces.size()) : 0;
}

bool IsFree(TQRope::TQRope* rope, std::int32_t count) {
  // Any difference counts: a rope recorded with 8 pieces is cut at 5 or at 0, while a missing rope
  // recorded as 0 is not.
  if (PiecesOf(rope) == count) return false;
  FreeEndPoint(rope);
  return true;
}

void Free(TQRope::TQRope* rope) {
  if (!rope) return;
  for (auto& piece : rope->pieces) MakeDynamic(piece.get());
  FreeEndPoint(rope);
}

void FreeEndPoint(TQRope::TQRope* rope) {
  if (rope) MakeDynamic(rope->endPoint.get());
}

}  // namespace RopeCut
