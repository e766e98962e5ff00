/*
 * Extends the same value-style float maths to four components, with w treated exactly like x, y
 * and z in lengths, products and comparisons. No operation gives w a homogeneous meaning, so a
 * caller that stores a point here must handle the divide itself. Normalising, distance and
 * stepping build on sqrMagnitude, as the three-component type does, and there is no cross product
 * or angle.
 */
#pragma once

#include "engine/math/Vector3.h"

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Explicit, so that widening a Vector3 is visible at the call. The default w = 0 leaves the
  // length equal to that of v.
  explicit constexpr Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

  // Defined below the class, once the type is complete.
  static const Vector4 zero, one;

  // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6).
  constexpr Vector3 xyz() const { return {x, y, z}; }

  // The reference allows writing by index. With asserts compiled out, an index outside 0..3 falls
  // through to w.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }

  // Includes w: (1, 1, 1, 1) gives 4, hence a magnitude of 2.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero for vectors shorter than 1e-5.
  Vector4 normalized() const {
    const float mag = magnitude();
    // The threshold keeps rounding noise in a tiny vector from being blown up into a unit
    // direction. (1, 1, 1, 1) becomes 0.5 in each component.
    return mag > 1e-5f ? Vector4(x / mag, y / mag, z / mag, w / mag) : Vector4();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vector4& operator+=(Vector4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  constexpr Vector4& operator-=(Vector4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
  constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
  constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

  friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
  friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
  friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
  friend constexpr Vector4 operator+(Vector4 a) { return a; }
  friend constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
  friend constexpr Vector4 operator*(float s, Vector4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
  friend constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
  // Approximate: equal when closer than 1e-5.
  friend constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 1e-10f; }

  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
  // Clamping t keeps the result between a and b; LerpUnclamped is the form that can run past them.
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    const Vector4 d = target - current;
    const float sq = d.sqrMagnitude();
    // Returning target itself, not a computed sum, makes arrival exact and free of rounding. Zero
    // distance must leave here too, before the division by the root.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
      return target;
    // Unit direction times step: from the origin to (0, 0, 0, 10) with a step of 4 gives w = 10 /
    // 10 * 4 = 4. A negative step reaches this line and backs away.
    return current + d / std::sqrt(sq) * maxDistanceDelta;
  }
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
  static constexpr Vector4 Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
  static constexpr Vector4 Project(Vector4 v, Vector4 onNormal) {
    const float sq = onNormal.sqrMagnitude();
    // The squared length in the divisor cancels the normal's own length. For v = (0, 0, 0, 3) and
    // normal (0, 0, 0, 2) the factor is 6 / 4 = 1.5, which restores w = 3. A near-zero normal
    // gives zero.
    return sq < 1e-15f ? Vector4() : onNormal * (Dot(v, onNormal) / sq);
  }
};

// Inline, so several source files can include this header without duplicate definitions.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
