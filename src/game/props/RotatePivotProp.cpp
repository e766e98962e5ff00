/*
 * Start records one segment count per rope, in list order, and Update polls IsFree until the ropes
 * have all changed from their counts. It then starts one release tilt and sets isFree to stop
 * polling; the tween's completion plays the sound.
 */
#include "game/props/RotatePivotProp.h"

#include "engine/data/Reflect.h"
#include "game/props/PropTilt.h"
#include "game/props/RopeCut.h"
#include "game/rope/TQRope.h"
#include "game/sound/SoundManager.h"

void RotatePivotProp::Reflect(Reflector<RotatePivotProp>& r) {
  r.Field("connectedRopes", &RotatePivotProp::connectedRopes)
      .Field("connectedRopePiecesCount", &RotatePivotProp::connectedRopePiecesCount)
      .Field("isFree", &RotatePivotProp::isFree)
      .Field("rotationAngle", &RotatePivotProp::rotationAngle)
      .Field("initialRotation", &RotatePivotProp::initialRotation)
      .Field("initialRotationAngle", &RotatePivotProp::initialRotationAngle)
      .Field("rotationTime", &RotatePivotProp::rotationTime);
}
HW_REGISTER_COMPONENT(RotatePivotProp)

void RotatePivotProp::Start() {
  for (auto& rope : connectedRopes) connectedRopePiecesCount.push_back(RopeCut::PiecesOf(rope.get()));
  if (initialRotation) PropTilt::StartUp(transform(), initialRotationAngle, rotationTime);
}

void RotatePivotProp::Update() {
  if (isFree || !IsFree()) return;
  // The callback captures nothing, so it does not depend on this component still existing when the
  // tilt ends.
  PropTilt::Release(transform(), rotationAngle, rotationTime).OnComplete([] {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(SoundType::WoodObstacle);
  });
  isFree = true;
}

bool RotatePivotProp::IsFree() {
  if (connectedRopes.empty()) return true;
  size_t cut = 0;
  for (size_t i = 0; i < connectedRopes.size(); ++i) {
    // A rope without a recorded count is compared with 0, so it reads as cut if it has pieces.
    const std::int32_t recorded = i < connectedRopePiecesCount.size() ? connectedRopePiecesCount[i] : 0;
    if (RopeCut::PiecesOf(connectedRopes[i].get()) != recorded) ++cut;
  }
  // One cut is enough to free the end points of all the ropes, though not to tilt: with 1 of 3
  // cut, three end points turn dynamic and the result is still false.
  if (cut > 0)
    for (auto& rope : connectedRopes) RopeCut::FreeEndPoint(rope.get());
  return cut == connectedRopes.size();
}
