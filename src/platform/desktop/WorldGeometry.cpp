/*
 * Builds world-space triangles for lines and billboards and appends them to the caller's vector,
 * which is never cleared here. AppendStrip takes the view direction from ViewPoint::ToEye at each
 * kept point and widens the line at right angles to it, while AppendBillboard relies on the axes
 * it is given.
 */
#include "platform/desktop/WorldGeometry.h"

#include <cmath>

Vector3 ViewPoint::ToEye(Vector3 p) const {
  // Orthographic rays are parallel, so the direction is the same everywhere; a point exactly at
  // the eye falls back to it too.
  if (orthographic) return -forward;
  const Vector3 d = (eye - p).normalized();
  return d == Vector3::zero ? -forward : d;
}

void AppendStrip(const std::vector<LineVertex>& in, const ViewPoint& view, Vector2 scale, Vector2 offset, Color tint,
                 std::vector<BatchVertex>& out) {
  std::vector<const LineVertex*> pts;
  // Each point is compared with the last one kept, and 1e-12 squared means a distance of 1e-6.
  // Without this the end points could have a zero tangent.
  for (const LineVertex& v : in)
    if (pts.empty() || (v.position - pts.back()->position).sqrMagnitude() > 1e-12f) pts.push_back(&v);
  if (pts.size() < 2) return;

  const size_t n = pts.size();
  std::vector<BatchVertex> edge(n * 2);
  Vector3 lastSide = Vector3::zero;
  for (size_t i = 0; i < n; ++i) {
    const Vector3 p = pts[i]->position;
    // The tangent runs between both neighbours, so adjoining segments share one pair of edge
    // vertices and leave no gap; the ends use their single neighbour.
    const Vector3 prev = pts[i == 0 ? 0 : i - 1]->position;
    const Vector3 next = pts[i + 1 < n ? i + 1 : n - 1]->position;
    Vector3 tangent = (next - prev).normalized();
    const Vector3 toEye = view.ToEye(p);
    Vector3 side = Vector3::Cross(tangent, toEye).normalized();
    // A stretch that points straight at the viewer keeps the previous orientation.
    if (side == Vector3::zero) side = lastSide == Vector3::zero ? Vector3::up : lastSide;
    lastSide = side;
    const float half = pts[i]->width * 0.5f;
    const Color c = pts[i]->color * tint;
    const float u = pts[i]->u * scale.x + offset.x;
    for (int k = 0; k < 2; ++k) {
      const float s = k == 0 ? -1.0f : 1.0f;
      BatchVertex v(p + side * (half * s), u, static_cast<float>(k) * scale.y + offset.y, c);
      v.sx = side.x;
      v.sy = side.y;
      v.sz = side.z;
      v.sw = s;
      v.ex = toEye.x;
      v.ey = toEye.y;
      v.ez = toEye.z;
      edge[i * 2 + k] = v;
    }
  }
  // Point i owns edge vertices 2i and 2i + 1. Three points make two quads, or 12 vertices.
  for (size_t i = 0; i + 1 < n; ++i) {
    const BatchVertex &a = edge[i * 2], &b = edge[i * 2 + 1], &c = edge[i * 2 + 3], &d = edge[i * 2 + 2];
    out.insert(out.end(), {a, b, c, a, c, d});
  }
}

void AppendBillboard(Vector3 center, float size, float rotationDeg, Vector3 right, Vector3 up, Color color,
                     const Rect& uv, std::vector<BatchVertex>& out) {
  const float rad = rotationDeg * 3.14159265f / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const float h = size * 0.5f;
  // At 90 degrees r becomes up * h and u becomes -right * h, a quarter turn from right towards up.
  const Vector3 r = (right * cs + up * sn) * h;
  const Vector3 u = (up * cs - right * sn) * h;
  const BatchVertex a(center - r - u, uv.xMin(), uv.yMin(), color);
  const BatchVertex b(center + r - u, uv.xMax(), uv.yMin(), color);
  const BatchVertex c(center + r + u, uv.xMax(), uv.yMax(), color);
  const BatchVertex d(center - r + u, uv.xMin(), uv.yMax(), color);
  out.insert(out.end(), {a, b, c, a, c, d});
}
