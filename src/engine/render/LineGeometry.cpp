/*
 * Turns a list of points into line vertices by measuring cumulative distance, then blending width
 * and colour and choosing u for each point. No points give an empty result.
 */
#include "engine/render/LineGeometry.h"

#include "engine/math/Mathf.h"

std::vector<LineVertex> BuildLineVertices(const std::vector<Vector3>& points, const std::vector<float>& t,
                                          float startWidth, float endWidth, Color startColor, Color endColor,
                                          LineTextureMode mode) {
  const size_t n = points.size();
  std::vector<float> dist(n, 0.0f);
  for (size_t i = 1; i < n; ++i) dist[i] = dist[i - 1] + Vector3::Distance(points[i - 1], points[i]);
  const float total = n ? dist[n - 1] : 0.0f;
  std::vector<LineVertex> out(n);
  for (size_t i = 0; i < n; ++i) {
    const float byIndex = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    // Points at 0, 1 and 4 put the middle one at 1 / 4 = 0.25 by distance but 0.5 by index. When
    // all points coincide, the index stands in.
    const float along = total > 0 ? dist[i] / total : byIndex;
    // Points beyond the end of a short t use distance.
    const float k = i < t.size() ? Mathf::Clamp01(t[i]) : along;
    LineVertex& v = out[i];
    v.position = points[i];
    v.width = Mathf::Lerp(startWidth, endWidth, k);
    v.color = Color::Lerp(startColor, endColor, k);
    switch (mode) {
      case LineTextureMode::Stretch: v.u = along; break;
      case LineTextureMode::Tile: v.u = dist[i]; break;
      case LineTextureMode::DistributePerSegment: v.u = byIndex; break;
      case LineTextureMode::RepeatPerSegment: v.u = static_cast<float>(i); break;
    }
  }
  return out;
}
