/*
 * Update clamps the body's velocities when IsLimits is set and cancels any spin while IsTouched is
 * set. Touching the ground starts a timed sequence: rotation is locked for 0.2 seconds, freed for
 * 0.5 seconds so the segment can settle, then locked again until another ground contact restarts
 * it.
 */
#include "game/rope/TQRopePiece.h"

#include "engine/data/Reflect.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"

namespace TQRope {

namespace {
// Each axis is limited on its own, so the direction can change: with the default linear bounds
// (10, -30, 0) becomes (5, -19.62, 0).
Vector3 ClampPerAxis(const Vector3& v, const Vector3& min, const Vector3& max) {
  return {Mathf::Clamp(v.x, min.x, max.x), Mathf::Clamp(v.y, min.y, max.y), Mathf::Clamp(v.z, min.z, max.z)};
}
// Exact comparison is enough here, because clamping returns a value already within bounds
// unchanged.
bool Differs(const Vector3& a, const Vector3& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }
}  // namespace

void TQRopePiece::Reflect(Reflector<TQRopePiece>& r) {
  // Invoke below refers to UnFreeze and Freeze by these names, so a rename has to change both
  // places.
  r.Field("rb", &TQRopePiece::rb)
      .Field("maxLinearVelocity", &TQRopePiece::maxLinearVelocity)
      .Field("minLinearVelocity", &TQRopePiece::minLinearVelocity)
      .Field("maxAngularVelocity", &TQRopePiece::maxAngularVelocity)
      .Field("minAngularVelocity", &TQRopePiece::minAngularVelocity)
      .Field("IsCut", &TQRopePiece::IsCut)
      .Field("IsLimits", &TQRopePiece::IsLimits)
      .Field("IsTouched", &TQRopePiece::IsTouched)
      .Method("UnFreeze", &TQRopePiece::UnFreeze)
      .Method("Freeze", &TQRopePiece::Freeze);
}

void TQRopePiece::Start() {
  rb = GetComponent<Rigidbody>();
  // IsCut is a reflected field, so a value loaded as true is cleared here and the segment starts
  // out cuttable.
  IsCut = false;
}

void TQRopePiece::Update() {
  if (!rb) return;
  if (IsLimits) {
    // Only written when a bound bites, so a resting segment is not woken every frame.
    if (!rb->isKinematic()) {
      const Vector3 v = rb->velocity();
      const Vector3 clamped = ClampPerAxis(v, minLinearVelocity, maxLinearVelocity);
      if (Differs(clamped, v)) rb->SetVelocity(clamped);
    }
    if (!rb->isKinematic()) {
      const Vector3 w = rb->angularVelocity();
      const Vector3 clamped = ClampPerAxis(w, minAngularVelocity, maxAngularVelocity);
      if (Differs(clamped, w)) rb->SetAngularVelocity(clamped);
    }
  }
  // Applies whether or not IsLimits is set.
  if (IsTouched && Differs(rb->angularVelocity(), Vector3::zero)) rb->SetAngularVelocity(Vector3::zero);
}

void TQRopePiece::OnCollisionEnter(const Collision& collision) {
  if (!collision.collider || !collision.collider->CompareTag("Ground") || !rb) return;
  rb->SetFreezeRotation(true);
  IsTouched = true;
  Invoke("UnFreeze", 0.2f);
}

void TQRopePiece::UnFreeze() {
  if (rb) rb->SetFreezeRotation(false);
  IsTouched = false;
  Invoke("Freeze", 0.5f);
}

void TQRopePiece::Freeze() {
  if (rb) rb->SetFreezeRotation(true);
  IsTouched = true;
}

}  // namespace TQRope

HW_REGISTER_COMPONENT(TQRope::TQRopePiece)
