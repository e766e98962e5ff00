/*
 * Shared checks for vectors, matrices and rotations that record a failure and let the calling test
 * continue; they are inline so that several test files can include them.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/math/Math.h"

// Component-wise comparisons with a tolerance, so failures print the values.
inline void ExpectNear(Vector2 a, Vector2 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}
inline void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
inline void ExpectNear(Vector4 a, Vector4 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
  EXPECT_NEAR(a.w, b.w, tol);
}
inline void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-5f) {
  // The index is printed as i % 4, then i / 4, so a mismatch in m[6] is reported as element 2,1.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i % 4 << "," << i / 4;
}
// Same rotation (q and -q are the same rotation).
inline void ExpectSameRotation(Quaternion a, Quaternion b, float tolDeg = 0.01f) {
  EXPECT_LT(Quaternion::Angle(a, b), tolDeg) << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w
                                             << ") vs (" << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}
