/*
 * Builds a rope as a chain of jointed bodies between two points, or adopts segments that another
 * rope gave up. The first InitializeRope lays new segments in a straight line from the start
 * point, joins them one to the next and sets the end point on the last. The second moves an
 * existing run under this object and ties its first segment to this rope's own start point. Both
 * leave the result in pieces, in order from start to end, and the derived rope relies on that
 * order to draw and split the chain.
 */
#include "game/rope/TQRope.h"

#include <string>

#include "engine/data/Reflect.h"
#include "engine/render/Material.h"
#include "physics/ConfigurableJoint.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace TQRope {

namespace {
// Far above any real rope (the shipped ones have a few dozen); each segment is a body and a joint.
constexpr float kMaxSegments = 1000;

// The unit vector from a to b; zero when they (nearly) coincide.
Vector3 Direction(const Vector3& a, const Vector3& b) {
  const Vector3 d = b - a;
  const float m = d.magnitude();
  return m > 1e-5f ? d / m : Vector3::zero;
}
}  // namespace

void TQRope::Reflect(Reflector<TQRope>& r) {
  r.Field("endPointPrefab", &TQRope::endPointPrefab)
      .Field("piecePrefab", &TQRope::piecePrefab)
      .Field("ropeMaterial", &TQRope::ropeMaterial)
      .Field("thickness", &TQRope::thickness)
      .Field("length", &TQRope::length)
      .Range(0, kMaxSegments)
      .Field("distance", &TQRope::distance)
      .Field("rotationAxis_X", &TQRope::rotationAxis_X)
      .Field("rotationAxis_Y", &TQRope::rotationAxis_Y)
      .Field("rotationAxis_Z", &TQRope::rotationAxis_Z)
      .Field("startPoint", &TQRope::startPoint)
      .Field("endPoint", &TQRope::endPoint)
      .Field("intializePieces", &TQRope::intializePieces)
      .Field("pieces", &TQRope::pieces)
      .Field("canCut", &TQRope::canCut)
      .Method("DestroyRope", &TQRope::DestroyRope);
}

// Builds the axis from the three flags without normalising it: X and Y set give (1, 1, 0), and no
// flag set gives a zero vector.
Vector3 TQRope::JointAxis() const {
  return {rotationAxis_X ? 1.0f : 0.0f, rotationAxis_Y ? 1.0f : 0.0f, rotationAxis_Z ? 1.0f : 0.0f};
}

void TQRope::InitializeRope() {
  if (!startPoint || !endPoint || !piecePrefab) {
    Debug::LogWarning("rope \"" + gameObject()->name + "\": needs a start point, an end point and a piece template");
    return;
  }
  Rigidbody* prev = startPoint->GetComponent<Rigidbody>();
  const Vector3 start = startPoint->position();
  Vector3 cursor = start;
  const float d = distance;
  const float L = length;

  // An end point beyond the rope's reach is pulled in first (it ends on the last segment anyway).
  if (Vector3::Distance(start, endPoint->position()) > d * L)
    endPoint->SetPosition(start + Direction(start, endPoint->position()) * d * (L + 2.0f));

  const std::string prefix = piecePrefab->name + "_";
  const Vector3 axis = JointAxis();
  if (L > 0) {
    // At least once, so a fractional length counts as the next whole segment.
    for (int i = 0; i < L; ++i) {
      // The direction runs from the fixed start, not from the cursor, so the segments lie on one
      // line: with a spacing of 0.12 the third sits 0.36 from the start. If both points coincide
      // the direction is zero and the segments pile up there.
      cursor = cursor + Direction(start, endPoint->position()) * d;
      GameObject* piece = Instantiate(piecePrefab.get(), cursor, Quaternion::identity, transform());
      if (auto* sphere = piece->GetComponent<SphereCollider>()) sphere->SetRadius(thickness);
      if (auto* joint = piece->GetComponent<ConfigurableJoint>()) {
        joint->SetAxis(axis);
        joint->SetConnectedBody(prev);
      }
      prev = piece->GetComponent<Rigidbody>();
      piece->name = prefix + std::to_string(i);
      pieces.push_back(piece->transform());
    }
  }

  // Joint chain: start <- segment 0 <- ... <- last segment <- end point, which sits on the last.
  if (prev) {
    // With a length of 0 the loop never ran and prev is still the start point's body, so the end
    // point is tied to the start and placed on it.
    if (auto* joint = prev->GetComponent<Joint>()) joint->SetAxis(axis);
    if (auto* endJoint = endPoint->GetComponent<Joint>()) endJoint->SetConnectedBody(prev);
    endPoint->SetPosition(prev->transform()->position());
  }
}

void TQRope::InitializeRope(std::vector<Ref<Transform>> ropeCutPieces, TQRope* prevRope,
                            Transform* _endPoint) {
  (void)prevRope;
  // The template's own end point gives way to the one handed over; the comparison keeps a point
  // that is already ours from being destroyed.
  if (endPoint && endPoint.get() != _endPoint) Destroy(endPoint->gameObject());
  length = static_cast<float>(ropeCutPieces.size());

  if (_endPoint) {
    _endPoint->SetParent(transform());
    if (auto* rb = _endPoint->GetComponent<Rigidbody>()) {
      rb->SetIsKinematic(false);
      rb->SetConstraints(RigidbodyConstraints::None);
    }
  }
  endPoint = _endPoint;

  Transform* first = ropeCutPieces.empty() ? nullptr : ropeCutPieces.front().get();
  if (startPoint && first) {
    startPoint->SetPosition(first->position());
    Rigidbody* startBody = startPoint->GetComponent<Rigidbody>();
    if (startBody) startBody->SetConstraints(RigidbodyConstraints::None);
    if (auto* joint = first->GetComponent<ConfigurableJoint>()) joint->SetConnectedBody(startBody);
  }
  // The cutter finds a rope through the segment's parent. Left under the old rope, a segment would
  // send its next cut to a rope that no longer lists it.
  for (auto& piece : ropeCutPieces)
    if (piece) piece->SetParent(transform());

  // Must come before the assignment below: afterwards it would destroy the segments just taken
  // over.
  DestroyRope();  // whatever this object's template listed
  pieces = std::move(ropeCutPieces);
}

void TQRope::Start() { StartCoroutine(EnableCutting()); }

IEnumerator TQRope::EnableCutting() {
  co_await WaitForSeconds(1.0f);
  canCut = true;
}

void TQRope::DestroyRope() {
  for (auto& piece : pieces)
    if (piece) Destroy(piece->gameObject());
  pieces.clear();
}

}  // namespace TQRope

HW_REGISTER_COMPONENT(TQRope::TQRope)
