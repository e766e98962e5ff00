/*
 * Eases one stacked item per Execute call: its lean, its spring-back, its settling and its height.
 * The flags on the job pick at most one tilt step, and the height step then runs whatever they
 * say. TiltHoldings and BackTilt reset t to 0, which is what lets StopTilt play again the next
 * time.
 */
#include "game/movement/ItemWobbleJob.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "game/movement/MovementHandler.h"

namespace AddOns {

namespace {

// Each call moves a value 5 % of the way to its target.
void Approach(float& v, float target) { v += (target - v) * 0.05f; }

// Makes angles above 180 negative, so 350 becomes -10 and scaling it shrinks a small lean instead
// of a near-full turn.
float Wrap180(float a) { return a > 180 ? a - 360 : a; }

struct BendSettings {
  float maxPosition = 0.03f;
  float maxRotation = 0.3f;
  float itemsToMax = 20;
};

BendSettings Bend() {
  BendSettings s;
  if (const MovementHandler* h = MovementHandler::Instance.get()) {
    s.maxPosition = h->maxBendPositionValue;
    s.maxRotation = h->maxBendRotationValue;
    s.itemsToMax = h->itemsCountToReachMaxBendValue;
  }
  return s;
}

}  // namespace

void ItemWobbleJob::Execute(int index) {
  if (isWobbling) {
    // Stopping wins when both the stop and back flags are set.
    if (!isBackTilting && !isStopTilting)
      TiltHoldings(isClockWise, index);
    else if (isStopTilting)
      StopTilt(index);
    else
      BackTilt(index);
  }
  YAdjustment(index);
}

void ItemWobbleJob::TiltHoldings(bool clockWise, int index) {
  WobbleObject& r = At(index);
  const float c = clockWise ? -1.f : 1.f;
  const float i = static_cast<float>(index);
  const float d = static_cast<float>(std::clamp(index, 0, 100));
  // The offset grows with the square of the index up to 100: item 10 heads for 0.5 * 0.03 * 10 =
  // 0.15, item 20 for 0.6.
  Approach(r.localPos.x, c * (i / 20.f) * 0.03f * d);
  Approach(r.localPos.z, (i / 20.f) * -0.03f * d);
  Approach(r.localRot.x, static_cast<float>(std::clamp(index, 0, 20)) * -0.3f);
  Approach(r.localRot.y, 0);
  Approach(r.localRot.z, c * -0.3f * d);
  r.t = 0;
}

void ItemWobbleJob::BackTilt(int index) {
  WobbleObject& r = At(index);
  const BendSettings s = Bend();
  const float i = static_cast<float>(index);
  const float g = std::clamp(i, 0.f, s.itemsToMax);
  Approach(r.localPos.x, 0);
  Approach(r.localPos.z, (i / s.itemsToMax) * -s.maxPosition * g);
  // With the default settings item 10 leans towards -3 degrees, and from item 20 on the lean stays
  // at -6.
  Approach(r.localRot.x, g * -s.maxRotation);
  Approach(r.localRot.y, 0);
  Approach(r.localRot.z, 0);
  r.t = 0;
}

void ItemWobbleJob::StopTilt(int index) {
  WobbleObject& r = At(index);
  if (r.t >= 1) return;
  const float m = r.curveMultiplier;
  r.localPos.x = r.point1.x * m;
  r.localPos.z = r.point1.z * m;
  r.localRot.x = Wrap180(r.point2.x) * m;
  r.localRot.z = Wrap180(r.point2.z) * m;
  // Steps of 0.02 take about fifty calls to reach 1; after that the pose is left alone.
  r.t = Mathf::Clamp01(r.t + 0.02f);
}

void ItemWobbleJob::YAdjustment(int index) {
  WobbleObject& r = At(index);
  if (r.isRemoved) {
    r.yt = 0;
    r.isRemoved = false;
  }
  if (r.yt < 1) {
    // Just below 0.2 in single precision: the easing completes on the sixth step, not the fifth.
    r.yt = Mathf::Clamp01(r.yt + 0.19999999f);
    r.localPos.y = r.initialY + (r.Y - r.initialY) * r.yt;
  }
}

}  // namespace AddOns
