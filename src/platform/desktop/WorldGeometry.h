#pragma once
// CPU geometry of the world's flat things: camera-facing strips for line and trail renderers
// and camera-facing quads for particles. No GL here, so it is testable on its own.
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/LineGeometry.h"
#include "platform/desktop/BatchVertex.h"

struct ViewPoint {
  Vector3 eye;                        // camera position
  Vector3 forward = Vector3::forward;  // camera forward
  bool orthographic = false;
  // Unit vector from `p` towards the viewer.
  Vector3 ToEye(Vector3 p) const;
};

// Two vertices per line point, pushed as triangles: the strip is `width` wide across the
// line, turned to face the viewer; u = the point's u × scale.x + offset.x, v = 0 / 1 across
// (scaled the same way). Points on top of each other are skipped.
void AppendStrip(const std::vector<LineVertex>& points, const ViewPoint& view, Vector2 textureScale,
                 Vector2 textureOffset, Color tint, std::vector<BatchVertex>& out);

// A square of side `size` centred on `center`, in the plane spanned by `right` and `up` (the
// camera's), turned by `rotationDeg` about the view axis.
void AppendBillboard(Vector3 center, float size, float rotationDeg, Vector3 right, Vector3 up, Color color,
                     const Rect& uv, std::vector<BatchVertex>& out);
