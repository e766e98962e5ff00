/*
 * Does three-component float maths: arithmetic, products, projections, angles, interpolation and
 * damped motion. Operands travel by value, so results come back as new vectors; the compound
 * operators, Normalize, writes through operator[] and the velocity argument of SmoothDamp are what
 * change a caller's data. Length-based work starts from sqrMagnitude, and a square root is taken
 * when a real length is needed. Thresholds are therefore often compared as squares.
 */
#pragma once

#include "engine/math/Vector2.h"

// Left-handed, y up, +z forward, x right.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  // Explicit, so a Vector2 does not silently turn into a point with z = 0 in an overload or an
  // assignment.
  explicit constexpr Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

  // Declared here and defined after the class, because the type is still incomplete inside its own
  // body and cannot have constexpr members of itself there.
  static const Vector3 zero, one, up, down, left, right, forward, back;

  constexpr Vector2 xy() const { return {x, y}; }

  // Picks the member by comparison instead of pointer arithmetic, which keeps it usable in
  // constant expressions. When asserts are compiled out, an index other than 0 or 1 yields z.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero for vectors shorter than 1e-5.
  Vector3 normalized() const {
    const float mag = magnitude();
    // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A NaN length fails the comparison and also
    // gives zero.
    return mag > 1e-5f ? Vector3(x / mag, y / mag, z / mag) : Vector3();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // The divisor is not checked: dividing by zero gives infinities or NaN under IEEE floats.
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator+(Vector3 a) { return a; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  // Approximate: equal when closer than 1e-5.
  friend constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross(up, forward) == right in this left-handed frame.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    // Operand order sets the sign: (0,1,0) x (0,0,1) gives x = 1*1 - 0*0 = 1, and swapping them
    // gives -1.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  // A t outside 0..1 extrapolates: from 0 to 10 with t = 1.5 gives 15.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float sq = d.sqrMagnitude();
    // The sq == 0 test avoids a division by zero below. The sign of the step is tested apart
    // because squaring would hide it: a negative step must not count as an arrival, it moves away
    // from the target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
      return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    // Compares squares, so vectors within the limit cost no root. (6, 8, 0) with limit 5: 100 >
    // 25, giving (0.6, 0.8, 0) * 5 = (3, 4, 0).
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
  }
  // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(Vector3 from, Vector3 to) {
    if (std::sqrt(from.sqrMagnitude() * to.sqrMagnitude()) < 1e-15f) return 0.0f;
    // Both atan2 arguments carry the same factor |from||to|, so the inputs need no normalising.
    // Unlike acos of a dot product, this stays accurate near 0 and 180 degrees.
    return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
  }
  // Positive when turning from `from` to `to` is a positive rotation about `axis`
  // (SignedAngle(forward, right, up) == 90).
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Cross(forward, right) is (0, 1, 0), so its dot with up is positive and the angle keeps its
    // sign; with down as the axis it turns negative.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
  }
  static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 normal) {
    // Needs a unit-length normal. (1, -1, 0) against (0, 1, 0): the dot is -1, so 2 is added to y,
    // giving (1, 1, 0).
    return inDirection - 2.0f * Dot(normal, inDirection) * normal;
  }
  static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float sq = onNormal.sqrMagnitude();
    // Dividing by the squared length lets onNormal have other lengths than 1: (3, 4, 0) onto (2,
    // 0, 0) is 6 / 4 = 1.5 times the normal, or (3, 0, 0).
    return sq < 1e-15f ? Vector3() : onNormal * (Dot(v, onNormal) / sq);
  }
  static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // A near-zero normal projects to zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
  }

  // Same spring as Mathf::SmoothDamp; the 5-argument form has no speed limit.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN step also returns here, with currentVelocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Rational approximation of exp(-x): at x = 1 it gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Kept because target is overwritten below, while the overshoot test needs the real goal.
    const Vector3 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    Vector3 change = current - target;
    const float sq = change.sqrMagnitude();
    // Limits the distance the spring sees: maxSpeed 10 with smoothTime 0.5 allows 5 units. With
    // infinite maxSpeed the comparison is false and nothing is cut.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    target = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Positive when output lies beyond the goal in the direction of travel. Snapping there and
    // clearing the velocity prevents oscillation on later calls.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {  // overshot
      output = originalTo;
      currentVelocity = Vector3();
    }
    return output;
  }
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
  }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
