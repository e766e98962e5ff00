/*
 * Polls two ropes and starts a single release tilt when the left one is cut while the right one
 * still has its recorded segment count. After that, isFree ends the polling.
 */
#include "game/props/ConditionalRotation.h"

#include "engine/data/Reflect.h"
#include "game/props/PropTilt.h"
#include "game/rope/TQRope.h"

void ConditionalRotation::Reflect(Reflector<ConditionalRotation>& r) {
  r.Base<TwoRopeWatch>()
      .Field("rotationAngle", &ConditionalRotation::rotationAngle)
      .Field("initialRotation", &ConditionalRotation::initialRotation)
      .Field("initialRotationAngle", &ConditionalRotation::initialRotationAngle)
      .Field("rotationTime", &ConditionalRotation::rotationTime);
}
HW_REGISTER_COMPONENT(ConditionalRotation)

void ConditionalRotation::Start() {
  // The base records the counts that Update compares against. Without this call they would stay at
  // 0 by default, and an intact rope with pieces would read as cut.
  TwoRopeWatch::Start();
  if (initialRotation) PropTilt::StartUp(transform(), initialRotationAngle, rotationTime);
}

void ConditionalRotation::Update() {
  if (isFree) return;
  // The right rope is only tested once the left one is cut.
  if (IsFree(leftRope, leftRopeCount) && !IsFree(rightRope, rightRopeCount)) {
    PropTilt::Release(transform(), rotationAngle, rotationTime);
    isFree = true;
  }
}
