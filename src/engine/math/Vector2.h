/*
 * Provides a 2D float vector passed by value, with its arithmetic, interpolation and angle
 * helpers. Most of the geometry rests on sqrMagnitude and Dot, and square roots are taken only
 * where a real length is needed. Functions that divide by a computed length guard against tiny
 * vectors, while the plain division operators do not.
 */
#pragma once

#include <cassert>

#include "engine/math/Mathf.h"

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  // Only declared here because Vector2 is still incomplete inside its own body; the values are
  // defined after the struct.
  static const Vector2 zero, one, up, down, left, right;

  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 2);
    // Once asserts are compiled out, any index other than 0 refers to y.
    return i == 0 ? x : y;
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero for vectors shorter than 1e-5.
  Vector2 normalized() const {
    const float mag = magnitude();
    // The cutoff avoids magnifying rounding noise into an arbitrary direction; a NaN length also
    // fails the test and gives zero.
    return mag > 1e-5f ? Vector2(x / mag, y / mag) : Vector2();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // No zero check: dividing by 0 yields infinities or NaN.
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator+(Vector2 a) { return a; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  // Approximate: equal when closer than 1e-5.
  friend constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // t outside [0, 1] extrapolates past the ends. Because of rounding, t = 1 may miss b by a tiny
  // amount.
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Never overshoots: a step that covers the remaining distance returns target exactly. From (0,
  // 0) to (3, 4) with step 2, sq is 25 and the result is (1.2, 1.6). A negative step moves away
  // from the target.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 d = target - current;
    const float sq = d.sqrMagnitude();
    // Compares squares to save a root. The sign check matters because squaring would make a
    // negative step look like a positive one, and the zero test protects the division below.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
      return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
  static constexpr Vector2 Min(Vector2 a, Vector2 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    // Shorter vectors come back untouched; (3, 4) limited to 2 becomes (1.2, 1.6).
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
  }
  // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(Vector2 from, Vector2 to) {
    if (std::sqrt(from.sqrMagnitude() * to.sqrMagnitude()) < 1e-15f) return 0.0f;
    // atan2 of cross and dot needs no normalised inputs and stays accurate near 0 and 180 degrees.
    // For (1, 0) and (1, 1) both are 1, giving 45.
    return std::atan2(Mathf::Abs(from.x * to.y - from.y * to.x), Dot(from, to)) * Mathf::Rad2Deg;
  }
  // Positive when `to` is counter-clockwise from `from`.
  static float SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product supplies the sign that Angle discards.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }
  // normal must have unit length, otherwise the result is scaled wrongly. (1, -1) against (0, 1)
  // has dot -1 and gives (1, 1).
  static constexpr Vector2 Reflect(Vector2 inDirection, Vector2 normal) {
    return inDirection - 2.0f * Dot(normal, inDirection) * normal;
  }
  // onNormal may have any length, since dividing by its square cancels it: (3, 4) onto (2, 0) is
  // (2, 0) * 6 / 4 = (3, 0). A nearly zero onNormal gives zero.
  static constexpr Vector2 Project(Vector2 v, Vector2 onNormal) {
    const float sq = onNormal.sqrMagnitude();
    return sq < 1e-15f ? Vector2() : onNormal * (Dot(v, onNormal) / sq);
  }
  // Rotated 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
};

// inline lets this header be included in many source files without duplicate definitions, and
// constexpr makes the values usable in constant expressions.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
