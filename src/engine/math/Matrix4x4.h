#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

// 4x4 matrix acting on column vectors (M * v), stored column-major as OpenGL expects:
// element (row, col) is m[col * 4 + row], so `m` can be uploaded with transpose = GL_FALSE.
// A default-constructed matrix is the identity.
//
// Cameras look down +z in view space (left-handed, x right, y up, like the world).
// Perspective and Ortho map that view space straight to OpenGL clip space: x right, y up,
// z = near -> NDC -1, z = far -> NDC +1. Nothing is mirrored, so triangles keep the winding they
// have as seen from the camera.
struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  constexpr Matrix4x4() = default;
  constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3) {
    SetColumn(0, c0);
    SetColumn(1, c1);
    SetColumn(2, c2);
    SetColumn(3, c3);
  }

  static const Matrix4x4 identity, zero;

  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

  constexpr Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
  constexpr Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
  constexpr void SetColumn(int i, Vector4 v) {
    m[i * 4] = v.x; m[i * 4 + 1] = v.y; m[i * 4 + 2] = v.z; m[i * 4 + 3] = v.w;
  }
  constexpr void SetRow(int i, Vector4 v) { m[i] = v.x; m[4 + i] = v.y; m[8 + i] = v.z; m[12 + i] = v.w; }

  // Scale first, then rotate, then translate.
  static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
  static constexpr Matrix4x4 Translate(Vector3 v) {
    Matrix4x4 r;
    r(0, 3) = v.x; r(1, 3) = v.y; r(2, 3) = v.z;
    return r;
  }
  static Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::zero, q, Vector3::one); }
  static constexpr Matrix4x4 Scale(Vector3 v) {
    Matrix4x4 r;
    r(0, 0) = v.x; r(1, 1) = v.y; r(2, 2) = v.z;
    return r;
  }
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  static constexpr Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
  }
  // World matrix of a camera (or any object) at `eye` looking at `target`; its inverse is the
  // view matrix.
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::one);
  }

  float determinant() const;
  // General inverse; the zero matrix when singular.
  Matrix4x4 inverse() const;
  constexpr Matrix4x4 transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) r(row, c) = (*this)(c, row);
    return r;
  }

  // Full transform with the divide by w.
  constexpr Vector3 MultiplyPoint(Vector3 p) const {
    const Vector4 v = *this * Vector4(p, 1.0f);
    const float invW = 1.0f / v.w;
    return {v.x * invW, v.y * invW, v.z * invW};
  }
  // Affine transform (ignores the projective row).
  constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Direction: no translation.
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
            m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  friend constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
  }
  // (a * b) applies b first.
  friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) r.SetColumn(c, a * b.GetColumn(c));
    return r;
  }
};

inline constexpr Matrix4x4 Matrix4x4::identity{};
inline constexpr Matrix4x4 Matrix4x4::zero{Vector4(), Vector4(), Vector4(), Vector4()};
