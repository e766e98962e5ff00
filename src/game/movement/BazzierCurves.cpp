/*
 * Computes curve points directly from weights that sum to 1, so t = 0 gives the first point and t
 * = 1 the last.
 */
#include "game/movement/BazzierCurves.h"

namespace AddOns::BazzierCurves {

Vector3 CalculateQuadraticBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
  const float u = 1 - t;
  // At t = 0.5 the weights are 0.25, 0.5 and 0.25.
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

Vector3 CalculateCubicBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                  const Vector3& p3) {
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace AddOns::BazzierCurves
