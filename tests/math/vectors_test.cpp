/*
 * Covers the float and integer vector types, from plain arithmetic to angles, projections and
 * damping. The static_asserts also require the basic operations to work in constant expressions.
 * Float results go through ExpectNear, while == itself is tested separately because it is
 * approximate; integer vectors are compared directly. Several helpers are given zero-length input,
 * for which the expected answer is a plain zero instead of a division by zero.
 */
#include <gtest/gtest.h>

#include "MathExpect.h"

namespace {

static_assert(Vector3::Dot(Vector3::up, Vector3::up) == 1.0f);
static_assert((2.0f * Vector3::one - Vector3::right).x == 1.0f);
static_assert(Vector3::Cross(Vector3::up, Vector3::forward) == Vector3::right, "left-handed: up x forward = right");
static_assert(Vector3::Cross(Vector3::right, Vector3::up) == Vector3::forward);

TEST(Vector, ArithmeticIndexingAndConversions) {
  Vector3 v(1, 2, 3);
  // The compound steps run (2, 3, 4), (4, 6, 8), (3, 5, 7) and end at (1.5, 2.5, 3.5).
  v += Vector3(1, 1, 1);
  v *= 2.0f;
  v -= Vector3::one;
  v /= 2.0f;
  ExpectNear(v, Vector3(1.5f, 2.5f, 3.5f));
  ExpectNear(-v + v * 2.0f, v);
  v[1] = 7;
  EXPECT_EQ(v[0], 1.5f);
  EXPECT_EQ(v[1], 7.0f);
  EXPECT_EQ(v[2], 3.5f);

  // Widening a Vector2 fills z with 0 unless a value is given.
  ExpectNear(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
  ExpectNear(Vector3(Vector2(1, 2), 5).xy(), Vector2(1, 2));
  const Vector4 h(Vector3(1, 2, 3), 4);
  ExpectNear(h.xyz(), Vector3(1, 2, 3));
  EXPECT_EQ(h[3], 4.0f);

  const Vector2Int a(3, 4), b(1, -2);
  EXPECT_EQ(a + b, Vector2Int(4, 2));
  EXPECT_EQ(a - b, Vector2Int(2, 6));
  EXPECT_NE(a, b);
  // The conversion from integer to float vector is implicit; making it explicit would stop this
  // line from compiling.
  const Vector2 af = a;
  ExpectNear(af, Vector2(3, 4));
  EXPECT_EQ(Vector3Int(1, 2, 3) + Vector3Int::one, Vector3Int(2, 3, 4));
  EXPECT_EQ(Vector3Int(1, 2, 3) - Vector3Int(1, 2, 3), Vector3Int::zero);
}

TEST(Vector, ApproximateEqualityAndNormalize) {
  // Equality tolerates rounding noise: a gap of 1e-6 passes and 1e-3 does not. Code that needs
  // exact equality has to compare the components.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 1e-6f, 2, 3));
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.001f, 2, 3));
  EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1.001f, 2, 3));
  EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2 + 5e-6f));
  EXPECT_FALSE(Vector4(0, 0, 0, 1) == Vector4(0, 0, 0, 1.0001f));

  EXPECT_FLOAT_EQ(Vector3(3, 4, 0).magnitude(), 5);
  EXPECT_FLOAT_EQ(Vector3(3, 4, 0).sqrMagnitude(), 25);
  ExpectNear(Vector3(3, 4, 0).normalized(), Vector3(0.6f, 0.8f, 0));
  // Too short to have a reliable direction, so the result is zero; dividing by the length would
  // give (1, 0, 0).
  ExpectNear(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
  ExpectNear(Vector2(0, -7).normalized(), Vector2::down);
  Vector4 q(2, 0, 0, 0);
  q.Normalize();
  ExpectNear(q, Vector4(1, 0, 0, 0));
}

TEST(Vector, Angles) {
  // A zero vector has no direction and yields angle 0. The last row has lengths other than 1, so
  // the lengths must be divided out.
  const struct {
    Vector3 from, to;
    float angle;
  } cases[] = {{Vector3::right, Vector3::up, 90},   {Vector3::right, Vector3::right, 0},
               {Vector3::right, Vector3::left, 180}, {Vector3(1, 1, 0), Vector3::right, 45},
               {Vector3::zero, Vector3::right, 0},   {Vector3(0, 0, 5), Vector3(0, 3, 3), 45}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
    // Rows lying in the xy plane are repeated with Vector2, which must agree.
    if (c.from.z == 0 && c.to.z == 0) {
      EXPECT_NEAR(Vector2::Angle(c.from.xy(), c.to.xy()), c.angle, 1e-3f);
    }
  }
  // Positive about up turns forward to the right (clockwise seen from above).
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90, 1e-3f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90, 1e-3f);
  // In 2D a positive angle is counterclockwise, so right to up is +90.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90, 1e-3f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::down), -90, 1e-3f);
  ExpectNear(Vector2::Perpendicular(Vector2::right), Vector2::up);
}

TEST(Vector, Helpers) {
  ExpectNear(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
  ExpectNear(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 20), Vector3(10, 0, 0));
  // The distance is 5 (3 across, 4 up), so a step of 2.5 ends halfway.
  ExpectNear(Vector2::MoveTowards(Vector2(1, 1), Vector2(4, 5), 2.5f), Vector2(2.5f, 3));
  // Length 10 is cut to 5 with the direction kept; the next row is shorter than the limit and
  // stays as it is.
  ExpectNear(Vector3::ClampMagnitude(Vector3(0, 6, 8), 5), Vector3(0, 3, 4));
  ExpectNear(Vector3::ClampMagnitude(Vector3(0, 1, 1), 5), Vector3(0, 1, 1));
  // v - 2(v·n)n: the dot product is -1, so twice the normal is added and y flips from -1 to 1.
  ExpectNear(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
  ExpectNear(Vector2::Reflect(Vector2(1, -1), Vector2::up), Vector2(1, 1));
  // The normal need not be unit length: 15 / 25 * 5 = 3.
  ExpectNear(Vector3::Project(Vector3(2, 3, 4), Vector3(0, 5, 0)), Vector3(0, 3, 0));
  ExpectNear(Vector3::Project(Vector3(2, 3, 4), Vector3::zero), Vector3::zero);
  ExpectNear(Vector3::ProjectOnPlane(Vector3(2, 3, 4), Vector3(0, 2, 0)), Vector3(2, 0, 4));
  ExpectNear(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
  ExpectNear(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 3, 4)), Vector3(1, 3, 3));
  ExpectNear(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 3, 4)), Vector3(2, 5, 4));
  ExpectNear(Vector3::Lerp(Vector3::zero, Vector3::one, 2), Vector3::one);
  ExpectNear(Vector3::LerpUnclamped(Vector3::zero, Vector3::one, 2), Vector3(2, 2, 2));
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5);
}

TEST(Vector, SmoothDampReachesTargetWithinSpeedLimit) {
  const Vector3 target(3, 0, 4);
  Vector3 p, vel;
  for (int frame = 0; frame < 300; ++frame) {
    p = Vector3::SmoothDamp(p, target, vel, 0.25f, 1.0f / 60.0f);
    // The target is 5 units from the origin, so a greater distance would mean an overshoot.
    ASSERT_LE(Vector3::Distance(Vector3::zero, p), 5.0f + 1e-4f);
  }
  ExpectNear(p, target, 1e-3f);

  p = Vector3::zero, vel = Vector3::zero;
  for (int frame = 0; frame < 60; ++frame) p = Vector3::SmoothDamp(p, target, vel, 0.25f, 1.0f, 1.0f / 60.0f);
  EXPECT_GT(p.magnitude(), 0.5f);
  // One unit per second for one second, plus slack.
  EXPECT_LE(p.magnitude(), 1.05f);
  // The limit applies to the length of the motion, not to each axis. Clamping x and z separately
  // would bend the path away from the 3:4 direction.
  ExpectNear(p.normalized(), target.normalized(), 1e-4f);
}

}  // namespace
