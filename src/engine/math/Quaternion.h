#pragma once

#include "engine/math/Vector3.h"

// Rotation as a unit quaternion. Left-handed frame: a positive angle about an axis turns
// clockwise when looking along the axis (Euler(0, 90, 0) turns forward into right).
// Euler angles are degrees applied Z, then X, then Y: Euler(x, y, z) == qY * qX * qZ.
// A default-constructed Quaternion is the identity (not all zeros), so an unset rotation is safe.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
  // Each angle in [0, 360). At x = +-90 (gimbal lock) the whole turn about y is reported in y, z = 0.
  Vector3 eulerAngles() const;

  // The axis need not be normalised; a zero axis gives the identity.
  static Quaternion AngleAxis(float angleDeg, Vector3 axis);
  // angleDeg in [0, 360]; axis is right for (nearly) no rotation.
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible. A zero
  // forward gives the identity; a forward parallel to `up` still gives a valid rotation.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
  // Shortest rotation turning direction `from` into direction `to`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static constexpr Quaternion Inverse(Quaternion q) {
    const float n = Dot(q, q);
    return n > 0.0f ? Quaternion(-q.x / n, -q.y / n, -q.z / n, q.w / n) : identity;
  }
  // Angle in degrees between two rotations, 0..180.
  static float Angle(Quaternion a, Quaternion b) {
    const float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
  }

  // Spherical interpolation along the shorter arc; Slerp clamps t to [0, 1].
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Normalised linear interpolation along the shorter arc, t clamped.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    const float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Quaternion(a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t,
                      a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t)
        .normalized();
  }
  // Turns `from` towards `to` by at most maxDegreesDelta (negative moves away).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  // Unit length; the identity when (nearly) zero.
  Quaternion normalized() const {
    const float mag = std::sqrt(Dot(*this, *this));
    if (mag < 1e-20f) return identity;
    return Quaternion(x / mag, y / mag, z / mag, w / mag);
  }
  void Normalize() { *this = normalized(); }

  // a * b applies b first, then a.
  friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
  }
  friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
  }
  // Same rotation (q and -q count as equal).
  friend constexpr bool operator==(Quaternion a, Quaternion b) {
    return Mathf::Abs(Dot(a, b)) > 1.0f - 1e-6f;
  }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};
