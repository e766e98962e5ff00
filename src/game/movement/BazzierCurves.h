#pragma once
// Quadratic and cubic Bézier points for scripted moves.
#include "engine/math/Vector3.h"

namespace AddOns::BazzierCurves {

// (1-t)^2 p0 + 2(1-t)t p1 + t^2 p2
Vector3 CalculateQuadraticBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2);
// (1-t)^3 p0 + 3(1-t)^2 t p1 + 3(1-t)t^2 p2 + t^3 p3
Vector3 CalculateCubicBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                  const Vector3& p3);

}  // namespace AddOns::BazzierCurves
