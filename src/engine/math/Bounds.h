/*
 * Stores a box as centre and half size, and derives its corners on demand. Growing the box goes
 * through the corners and back via SetMinMax.
 */
#pragma once

#include "engine/math/Vector3.h"

// Axis-aligned box. Note the constructor takes the full size, the member holds half of it.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  // A zero-size box at the origin, so growing it with Encapsulate keeps the origin inside.
  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }

  // Extents come first because the centre is built from them: 2 and 6 give extents 2, centre 4.
  constexpr void SetMinMax(Vector3 mn, Vector3 mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }
  // Faces count as inside.
  constexpr bool Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Spanning -1 to 1 and given 3, an axis becomes -1 to 3: centre 1, extents 2.
  constexpr void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  constexpr void Encapsulate(const Bounds& b) {
    SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
  }
  // Touching boxes intersect.
  constexpr bool Intersects(const Bounds& b) const {
    const Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z && hi.z >= blo.z;
  }
};
