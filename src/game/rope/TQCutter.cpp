#include "game/rope/TQCutter.h"

#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/addons/Prefs.h"
#include "game/managers/TutorialManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/rope/TQRope.h"
#include "game/rope/TQRopePiece.h"
#include "game/sound/SoundManager.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

using AddOns::Prefs;
using VantorelMonetization::EventsTracking::EventsTracker;
using VantorelMonetization::EventsTracking::TutorialStepType;

namespace TQRope {

void TQCutter::Reflect(Reflector<TQCutter>& r) {
  r.Field("ropeLayer", &TQCutter::ropeLayer)
      .Field("trailPrefab", &TQCutter::trailPrefab)
      .Field("currentTrail", &TQCutter::currentTrail)
      .Field("isCutting", &TQCutter::isCutting)
      .Field("isMouseBtnUp", &TQCutter::isMouseBtnUp)
      .Field("isActivated", &TQCutter::isActivated)
      .Field("previousMousePosition", &TQCutter::previousMousePosition)
      .Field("minDistanceForRaycast", &TQCutter::minDistanceForRaycast)
      .Field("lastcutPos", &TQCutter::lastcutPos)
      .Field("firstCut", &TQCutter::firstCut)
      .Method("Activate", &TQCutter::Activate)
      .Method("Deactivate", &TQCutter::Deactivate);
}

void TQCutter::Activate() { isActivated = true; }

void TQCutter::Deactivate() {
  isActivated = false;
  isCutting = false;
  isMouseBtnUp = false;
  if (currentTrail) Destroy(currentTrail.get());
  currentTrail = nullptr;
}

void TQCutter::Update() {
  if (!isActivated) return;

  if (Input::GetMouseButtonDown(0)) {
    isCutting = true;
    isMouseBtnUp = false;
    currentTrail = trailPrefab ? Instantiate(trailPrefab.get(), transform()->position(), Quaternion::identity)
                               : nullptr;
    previousMousePosition = Input::mousePosition();
  }
  // The move that arrives with the release is still cut: a quick flick often ends its path in
  // that frame, and dropping it let the blade pass through a rope it visibly crossed.
  const bool released = Input::GetMouseButtonUp(0);

  if (isCutting) {
    const Vector3 current = Input::mousePosition();
    const Vector3 before = previousMousePosition;
    const Vector3 delta = current - previousMousePosition;
    const float distance = delta.magnitude();
    // Every sample of the frame is cast first and the cuts follow in sample order, so the
    // physics world is brought up to date once instead of after every cut. A cut adds no
    // rope collider and moves no segment, so the samples hit what they would have hit.
    deferCuts_ = true;
    swipeDirection_ = SwipeDirection(delta);
    if (distance > minDistanceForRaycast) {
      // A fast move is filled in every 5 pixels so no rope slips between two frames' samples.
      const Vector3 dir = distance > 1e-5f ? delta / distance : Vector3::zero;
      const int steps = static_cast<int>(distance / kSampleStep);
      Vector3 sample = previousMousePosition;
      for (int i = 0; i < steps; ++i) {
        sample = sample + dir * kSampleStep;
        BoxCast(sample);
      }
    }
    BoxCast(current);
    previousMousePosition = current;
    deferCuts_ = false;
    CutPendingHits();
    // A cut that ended the swipe (the level ended) stops the samples after it, as it would
    // have stopped the casts.
    if (!isCutting) previousMousePosition = before;
  }
  if (released) {
    isCutting = false;
    isMouseBtnUp = true;
    if (currentTrail) Destroy(currentTrail.get(), kTrailLinger);
  }

  if (currentTrail) {
    if (Camera* cam = Camera::main()) {
      const Ray ray = cam->ScreenPointToRay(Input::mousePosition());
      currentTrail->transform()->SetPosition(ray.GetPoint(kTrailDepth));
    }
  }
}

void TQCutter::BoxCast(Vector3 currentMousePosition) {
  Camera* cam = Camera::main();
  if (!cam) return;
  const Ray ray = cam->ScreenPointToRay(currentMousePosition);
  RaycastHit hit;
  const Vector3 half(kCastHalfExtent, kCastHalfExtent, kCastHalfExtent);
  if (!Physics::BoxCast(ray.origin, half, ray.direction, hit, Quaternion::identity, kCastDistance, ropeLayer))
    return;
  if (deferCuts_) {
    pendingHits_.emplace_back(hit.collider);
    return;
  }
  CutAt(hit.collider);
}

void TQCutter::CutPendingHits() {
  for (std::size_t i = 0; i < pendingHits_.size() && isCutting; ++i) {
    // The blade carries the freed end along a little. A chain hanging plumb would otherwise
    // fall perfectly straight and stand on its end like a pole when it lands.
    if (TQRopePiece* freed = CutAt(pendingHits_[i].get()); freed && freed->rb)
      freed->rb->SetVelocity(freed->rb->velocity() + swipeDirection_ * kCutNudge);
  }
  pendingHits_.clear();
}

Vector3 TQCutter::SwipeDirection(const Vector3& screenDelta) {
  Camera* cam = Camera::main();
  if (!cam || screenDelta.sqrMagnitude() < 1e-6f) return Vector3::zero;
  const Transform* t = cam->transform();
  return (t->right() * screenDelta.x + t->up() * screenDelta.y).normalized();
}

TQRopePiece* TQCutter::CutAt(Collider* collider) {
  if (!collider || !collider->CompareTag("Rope")) return nullptr;
  Transform* segment = collider->transform();
  Transform* parent = segment->parent();
  TQRope* rope = parent ? parent->GetComponent<TQRope>() : nullptr;
  if (!rope) return nullptr;
  TQRopePiece* piece = collider->GetComponent<TQRopePiece>();
  if (!piece || piece->IsCut) return nullptr;
  const Vector3 at = segment->position();
  if (!(Vector3::Distance(at, lastcutPos) > kMinCutSpacing)) return nullptr;

  if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(SoundType::CutSound);
  firstCut = true;
  if (TutorialManager* tutorial = TutorialManager::Instance) {
    tutorial->HideHint();
    tutorial->HideToturial();
  }
  lastcutPos = at;
  rope->Cut(segment);
  TQRopePiece* freed = piece->IsCut ? piece : nullptr;
  const int level = Prefs::UserLev();
  if (level >= 1 && level <= 3) {
    if (EventsTracker* tracker = EventsTracker::Instance)
      tracker->TrackTutorialStepStatus(Prefs::StageId(), TutorialStepType::InProgress, level);
  }
  return freed;
}

}  // namespace TQRope

HW_REGISTER_COMPONENT(TQRope::TQCutter)
