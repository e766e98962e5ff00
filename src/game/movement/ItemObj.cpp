/*
 * Takes one move through its delay and then along a straight line, a plain curve, or a curve to a
 * landing point followed by a straight slide. Elapsed time divided by duration gives normalizedT,
 * which selects the point.
 */
#include "game/movement/ItemObj.h"

#include "engine/math/Mathf.h"
#include "game/movement/BazzierCurves.h"
#include "game/movement/MovementHandler.h"

namespace AddOns {

void ItemObj::UpdateIteration(int index, float deltatime) {
  MovementHandler* handler = MovementHandler::Instance.get();
  if (delayedTimer >= delay) {
    // A finished record is left as it is, with its last targetPos.
    if (normalizedT >= 1) return;
    timer += deltaTimeFactor * deltatime;
    normalizedT = timer / duration;
    deltaTimeFactor = 1;  // the first moving frame adds nothing
    const float lt = handler ? handler->landedBezierLandingTime : 0.f;
    if (linearMove) {
      const float k = handler ? Mathf::Clamp01(handler->linearCurve.Evaluate(normalizedT)) : normalizedT;
      targetPos = startingPosition + (endingPosition - startingPosition) * k;
    } else if (landedBezier) {
      if (normalizedT <= lt) {
        // With a landing time of 0.6, a normalizedT of 0.3 is halfway along the curve and 0.8
        // halfway along the slide. A landing time of 0 must not be divided by.
        const float s = lt == 0 ? 0.f : Mathf::Clamp01(normalizedT / lt);
        targetPos = BazzierCurves::CalculateQuadraticBezierPoint(s, startingPosition, midPoint, landingPoint);
      } else if (normalizedT <= 1) {
        // Takes effect on the next frame's timer step, as this frame's was added above.
        if (handler) deltaTimeFactor = handler->afterLandDeltaTimeModifier;
        const float s = lt == 1 ? 0.f : Mathf::Clamp01((normalizedT - lt) / (1 - lt));
        targetPos = landingPoint + (endingPosition - landingPoint) * s;
      } else {
        targetPos = Vector3::zero;  // finished; never shown
      }
    } else {
      targetPos = BazzierCurves::CalculateQuadraticBezierPoint(normalizedT, startingPosition, midPoint,
                                                               endingPosition);
    }
    if (handler && index >= 0 && index < static_cast<int>(handler->itemObjs.size()))
      handler->itemObjs[static_cast<size_t>(index)] = *this;
  } else {
    targetPos = startingPosition;
  }
  // The delay is counted only until move time has built up; the first moving frame still adds to
  // it.
  if (timer <= 0) delayedTimer += deltatime;
}

}  // namespace AddOns
