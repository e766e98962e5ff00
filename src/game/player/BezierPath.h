#pragma once
// Jump paths: a Bézier curve of degree n through n + 1 control points, sampled 101 times. The
// boy's jumps use it; hazards and enemies that leap can share it.
#include <cstdint>
#include <vector>

#include "engine/Engine.h"

namespace BezierPath {

// C(n, k) in 32-bit whole numbers (wrapping as such numbers do, though no jump comes near).
std::int32_t BinomialCoefficient(std::int32_t n, std::int32_t k);
// The curve point at t through the points' current world positions (missing points count as
// the origin).
Vector3 CalculateBezierPoint(float t, const std::vector<Ref<Transform>>& points);
// t = 0, 0.01, ... while t <= 1, t summed in single precision: 101 samples, the last at
// t ~ 0.9999993.
std::vector<Vector3> GenerateCurvePoints(const std::vector<Ref<Transform>>& points);

}  // namespace BezierPath
