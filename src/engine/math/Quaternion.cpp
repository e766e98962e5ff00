/*
 * Converts rotations between quaternions, Euler angles, axis-angle pairs and directions, and
 * interpolates between them. LookRotation builds an orthonormal basis for FromBasis, or falls back
 * to FromToRotation when up gives no usable side axis; FromToRotation in turn uses AngleAxis for
 * half turns. RotateTowards converts a step in degrees into a fraction for SlerpUnclamped.
 * Directions too short to normalise give the identity rather than NaN.
 */
#include "engine/math/Quaternion.h"

namespace {

// Maps an angle into [0, 360): -90 becomes 270.
float WrapDegrees(double deg) {
  deg = std::fmod(deg, 360.0);
  if (deg < 0.0) deg += 360.0;
  const float f = static_cast<float>(deg);
  // A tiny negative angle such as -1e-10 becomes 359.9999999999 in double but rounds to 360 in
  // float, which would break the half-open range.
  return f >= 360.0f ? 0.0f : f + 0.0f;  // + 0 turns -0 into 0
}

// Quaternion of the rotation matrix whose columns are the orthonormal basis r, u, f.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  // Requires r x u = f. The branches choose a component that is safely large to divide by: for a
  // valid basis each square root's argument is at least 1, so s is at least 2. A half turn about y
  // has trace -1 and takes the u.y branch, where s = 4 and the result is (0, 1, 0, 0).
  const float trace = r.x + u.y + f.z;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = Quaternion((u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s);
  } else if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    q = Quaternion(0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s);
  } else if (u.y > f.z) {
    const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    q = Quaternion((u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s);
  } else {
    const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    q = Quaternion((f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s);
  }
  // Removes the small length error left by rounding in the basis vectors.
  return q.normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  // A quaternion stores the sine and cosine of half the turn, hence the extra 0.5.
  const float hx = x * Mathf::Deg2Rad * 0.5f;
  const float hy = y * Mathf::Deg2Rad * 0.5f;
  const float hz = z * Mathf::Deg2Rad * 0.5f;
  const float sx = std::sin(hx), cx = std::cos(hx);
  const float sy = std::sin(hy), cy = std::cos(hy);
  const float sz = std::sin(hz), cz = std::cos(hz);
  // Expanded qY * qX * qZ.
  return Quaternion(cy * sx * cz + sy * cx * sz,
                    sy * cx * cz - cy * sx * sz,
                    cy * cx * sz - sy * sx * cz,
                    cy * cx * cz + sy * sx * sz);
}

Vector3 Quaternion::eulerAngles() const {
  // Read the angles off the rotation matrix R = Ry * Rx * Rz; double keeps the
  // near-gimbal cases stable.
  const double qx = x, qy = y, qz = z, qw = w;
  const double n = qx * qx + qy * qy + qz * qz + qw * qw;
  if (n == 0.0) return Vector3::zero;
  // Dividing by the squared length lets a quaternion that is not quite unit length give correct
  // angles.
  const double s = 2.0 / n;
  const double r00 = 1.0 - s * (qy * qy + qz * qz);
  const double r02 = s * (qx * qz + qw * qy);
  const double r10 = s * (qx * qy + qw * qz);
  const double r11 = 1.0 - s * (qx * qx + qz * qz);
  const double r12 = s * (qy * qz - qw * qx);
  const double r20 = s * (qx * qz - qw * qy);
  const double r22 = 1.0 - s * (qx * qx + qy * qy);

  // Taken as non-negative, so x comes out between -90 and 90 before wrapping. Other inputs return
  // as an equivalent triple: Euler(120, 0, 0) reads back as about (60, 180, 180).
  const double cosX = std::sqrt(r10 * r10 + r11 * r11);
  const double ex = std::atan2(-r12, cosX);
  double ey, ez;
  if (cosX > 1e-4) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {  // gimbal lock: y and z turn about the same axis, give it all to y
    // With z fixed at 0, r20 is -sin(y) and r00 is cos(y), whereas r02 and r22 both shrink towards
    // zero here. Euler(90, 30, 10) reads back as about (90, 20, 0).
    ey = std::atan2(-r20, r00);
    ez = 0.0;
  }
  constexpr double toDeg = 180.0 / 3.14159265358979323846;
  return Vector3(WrapDegrees(ex * toDeg), WrapDegrees(ey * toDeg), WrapDegrees(ez * toDeg));
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  const float mag = axis.magnitude();
  if (!(mag > 0.0f)) return identity;
  const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
  // Normalises the axis and applies the half-angle sine in one scaling.
  const Vector3 a = axis * (std::sin(half) / mag);
  return Quaternion(a.x, a.y, a.z, std::cos(half));
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  const Quaternion q = normalized();
  const Vector3 v(q.x, q.y, q.z);
  const float s = v.magnitude();
  // s is never negative, so atan2 gives a half angle of 0 to 180 degrees. atan2 also stays precise
  // for small turns, where acos of w would not.
  angleDeg = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
  axis = s > 1e-7f ? v / s : Vector3::right;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const float fMag = forward.magnitude();
  if (!(fMag > 1e-20f)) return identity;
  const Vector3 f = forward / fMag;
  Vector3 r = Vector3::Cross(up, f);
  const float rSq = r.sqrMagnitude();
  // Up parallel to forward (or zero): every roll is as good, take the shortest turn.
  if (rSq == 0.0f || rSq <= 1e-12f * up.sqrMagnitude()) return FromToRotation(Vector3::forward, f);
  r = r / std::sqrt(rSq);
  return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const float fromMag = from.magnitude();
  const float toMag = to.magnitude();
  if (!(fromMag > 1e-20f) || !(toMag > 1e-20f)) return identity;
  const Vector3 a = from / fromMag;
  const Vector3 b = to / toMag;
  const float d = Vector3::Dot(a, b);
  if (d < -1.0f + 1e-6f) {  // opposite: half a turn about any perpendicular axis
    // The cross product vanishes when a lies along right, so up is tried then. Turning forward to
    // back gives the axis (0, 1, 0).
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), which normalises to the
  // half-angle form without trigonometry. At 90 degrees both are 1, giving 0.7071 each.
  return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  if (d < 0.0f) {  // shorter arc
    b = Quaternion(-b.x, -b.y, -b.z, -b.w);
    d = -d;
  }
  float wa, wb;
  if (d > 0.9995f) {  // nearly equal: linear is exact enough and avoids 0/0
    wa = 1.0f - t;
    wb = t;
  } else {
    // This is half the rotation angle between a and b. For rotations 90 degrees apart, theta is 45
    // degrees and t = 0.5 weights both by about 0.541.
    const float theta = std::acos(d);
    const float sinTheta = std::sqrt(1.0f - d * d);
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                    wa * a.w + wb * b.w)
      .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Avoids dividing by zero below and lands exactly on the target.
  if (angle == 0.0f) return to;
  // The cap at 1 prevents overshoot: a 30 degree step over a 90 degree gap gives t = 1/3, a 120
  // degree step gives 1.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}
