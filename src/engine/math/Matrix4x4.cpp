/*
 * Builds transform and projection matrices and inverts them. TRS and Perspective write their
 * elements through (row, col), starting from the identity and the zero matrix respectively.
 * determinant() and inverse() both run Compute, which works in double and hands back the
 * determinant with the unscaled inverse; narrowing to float happens only in those two callers. No
 * state is kept between calls.
 */
#include "engine/math/Matrix4x4.h"

namespace {

// Cofactors of the first column-major row set; shared by determinant() and inverse().
// Computed in double: inverting a TRS with small scales stays accurate.
struct Cofactors {
  // Already transposed (the adjugate) and in the same column-major layout as Matrix4x4::m, so
  // dividing each element by det gives the inverse directly.
  double inv[16];
  double det;
};

// Expects 16 floats in column-major order. They are widened before any multiplication, because the
// cofactors are differences of triple products and would lose digits to cancellation in float.
Cofactors Compute(const float* f) {
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = f[i];
  Cofactors c{};
  double* inv = c.inv;
  // inv[0], inv[4], inv[8] and inv[12] form row 0 of the adjugate; the groups of four that follow
  // are rows 1, 2 and 3. Signs alternate like a chessboard, so an edit to one entry must keep its
  // sign pattern.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Column 0 of the input times row 0 of the adjugate. This reuses four finished cofactors, so it
  // must come after they are filled in.
  c.det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  return c;
}

}  // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 scale) {
  // 2 / |q|^2 keeps this a pure rotation even for a slightly denormalised q.
  const float n = Quaternion::Dot(q, q);
  // A zero quaternion gives s = 0, which clears the products below and leaves the rotation part as
  // the identity instead of dividing by zero.
  const float s = n > 0.0f ? 2.0f / n : 0.0f;
  const float xx = q.x * q.x * s, yy = q.y * q.y * s, zz = q.z * q.z * s;
  const float xy = q.x * q.y * s, xz = q.x * q.z * s, yz = q.y * q.z * s;
  const float wx = q.w * q.x * s, wy = q.w * q.y * s, wz = q.w * q.z * s;
  Matrix4x4 r;
  // Each rotation column is multiplied by one scale component, which is R * S, so scale acts along
  // the object's own axes. For 90 degrees about y, yy = wy = 1, so column 2 becomes (1, 0, 0) *
  // scale.z: forward turns into right. The bottom row keeps its default 0, 0, 0, 1.
  r(0, 0) = (1.0f - (yy + zz)) * scale.x;
  r(1, 0) = (xy + wz) * scale.x;
  r(2, 0) = (xz - wy) * scale.x;
  r(0, 1) = (xy - wz) * scale.y;
  r(1, 1) = (1.0f - (xx + zz)) * scale.y;
  r(2, 1) = (yz + wx) * scale.y;
  r(0, 2) = (xz + wy) * scale.z;
  r(1, 2) = (yz - wx) * scale.z;
  r(2, 2) = (1.0f - (xx + yy)) * scale.z;
  r(0, 3) = pos.x;
  r(1, 3) = pos.y;
  r(2, 3) = pos.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  // Cotangent of half the vertical field of view: 90 degrees gives f = 1.
  const float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  // Starting from the identity would leave r(3, 3) = 1 and make w equal z + 1.
  Matrix4x4 r = zero;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // zNear and zFar must differ. With near 1 and far 3 these two terms are 2 and -3: z = 1 gives -1
  // / 1 = -1, and z = 3 gives 3 / 3 = 1.
  r(2, 2) = (zFar + zNear) / (zFar - zNear);
  r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  r(3, 2) = 1.0f;  // w = view-space z (positive in front of the camera)
  return r;
}

// The cast can underflow to 0 for a matrix that inverse() still handles: a uniform scale of 1e-16
// has determinant 1e-48, below float range. A zero here is therefore not a reliable test for
// singularity.
float Matrix4x4::determinant() const { return static_cast<float>(Compute(m).det); }

Matrix4x4 Matrix4x4::inverse() const {
  const Cofactors c = Compute(m);
  // The self-comparison is false only for NaN, so NaN input also ends up as the zero matrix. The
  // test uses the double determinant, before any narrowing.
  if (c.det == 0.0 || !(c.det == c.det)) return zero;
  const double invDet = 1.0 / c.det;
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(c.inv[i] * invDet);
  return r;
}
