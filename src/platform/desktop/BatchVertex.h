#pragma once
// One vertex of the geometry built on the CPU each frame. `side` and `eye` only matter for lit
// strips: the direction across the strip (w = -1..1 from one edge to the other) and the
// direction towards the eye.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

struct BatchVertex {
  float x = 0, y = 0, z = 0;
  float u = 0, v = 0;
  float r = 1, g = 1, b = 1, a = 1;
  float sx = 0, sy = 0, sz = 0, sw = 0;
  float ex = 0, ey = 0, ez = 1;

  BatchVertex() = default;
  BatchVertex(Vector3 p, float u_, float v_, Color c) : x(p.x), y(p.y), z(p.z), u(u_), v(v_), r(c.r), g(c.g), b(c.b), a(c.a) {}
  Vector3 position() const { return {x, y, z}; }
  Color color() const { return {r, g, b, a}; }
};
