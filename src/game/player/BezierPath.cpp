/*
 * Evaluates a Bézier curve whose control points are scene transforms. GenerateCurvePoints steps t
 * along the curve, and CalculateBezierPoint sums the control points for that t, weighted with
 * BinomialCoefficient.
 */
#include "game/player/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace BezierPath {

std::int32_t BinomialCoefficient(std::int32_t n, std::int32_t k) {
  if (k < 0 || k > n) return 0;
  if (k == 0 || k == n) return 1;
  std::int32_t result = 1;
  const std::int32_t steps = std::min(k, n - k);
  // After step i the result is C(n, i + 1), so the division leaves no remainder. For C(5, 2): 1 *
  // 5 / 1 = 5, then 5 * 4 / 2 = 10.
  for (std::int32_t i = 0; i < steps; ++i) {
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(result) *
                                                   static_cast<std::uint32_t>(n - i));
    result = product / (i + 1);
  }
  return result;
}

Vector3 CalculateBezierPoint(float t, const std::vector<Ref<Transform>>& points) {
  const auto n = static_cast<std::int32_t>(points.size()) - 1;
  Vector3 point = Vector3::zero;
  // An empty list gives n = -1, so the loop is skipped and the origin returned.
  for (std::int32_t i = 0; i <= n; ++i) {
    const float weight = static_cast<float>(BinomialCoefficient(n, i)) *
                         std::pow(1.0f - t, static_cast<float>(n - i)) * std::pow(t, static_cast<float>(i));
    const Transform* p = points[i].get();
    point = point + (p ? p->position() : Vector3::zero) * weight;
  }
  return point;
}

std::vector<Vector3> GenerateCurvePoints(const std::vector<Ref<Transform>>& points) {
  std::vector<Vector3> samples;
  for (float t = 0.0f; t <= 1.0f; t += 0.01f) samples.push_back(CalculateBezierPoint(t, points));
  return samples;
}

}  // namespace BezierPath
