/*
 * Pins down the rotation and matrix conventions that the rest of the engine depends on:
 * left-handed axes, Euler angles in degrees, products that apply the right-hand factor first, and
 * column-major storage. Most checks compare what a rotation does to vectors, or compare rotations
 * as a whole, because q and -q describe the same rotation. The matrix tests build on the
 * quaternion ones, taking quaternion results as the expected values for TRS. The last tests
 * combine projection and inverted LookAt matrices the way a camera would.
 */
#include <gtest/gtest.h>

#include "MathExpect.h"

namespace {

TEST(Quaternion, DefaultIsIdentity) {
  const Quaternion q;
  EXPECT_EQ(q.w, 1.0f);
  ExpectNear(q * Vector3(1, 2, 3), Vector3(1, 2, 3));
}

TEST(Quaternion, EulerTurnsAxesLeftHanded) {
  // Positive yaw turns forward to the right, positive pitch turns it down and positive roll turns
  // right up. Rows with other start axes and negative angles catch a sign that is wrong in one
  // component alone.
  const struct {
    Vector3 euler, in, out;
  } cases[] = {
      {{0, 90, 0}, Vector3::forward, Vector3::right},  {{90, 0, 0}, Vector3::forward, Vector3::down},
      {{0, 0, 90}, Vector3::right, Vector3::up},       {{0, -90, 0}, Vector3::forward, Vector3::left},
      {{0, 180, 0}, Vector3::forward, Vector3::back},  {{0, 90, 0}, Vector3::right, Vector3::back},
      {{-90, 0, 0}, Vector3::forward, Vector3::up},    {{0, 0, 90}, Vector3::up, Vector3::left},
  };
  for (const auto& c : cases) {
    const Vector3 got = Quaternion::Euler(c.euler) * c.in;
    // Vector3's == allows a small difference, which is needed here because sines and cosines of 90
    // degrees are not exact in float.
    EXPECT_TRUE(got == c.out) << "Euler(" << c.euler.x << "," << c.euler.y << "," << c.euler.z << ") gave " << got.x
                              << "," << got.y << "," << got.z;
  }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  const Vector3 e(30, -50, 70);
  // One quaternion per axis, so that the combined call can be compared with an explicit product in
  // a known order.
  const Quaternion qx = Quaternion::Euler(e.x, 0, 0), qy = Quaternion::Euler(0, e.y, 0), qz = Quaternion::Euler(0, 0, e.z);
  ExpectSameRotation(Quaternion::Euler(e), qy * qx * qz);
  const Vector3 v(0.3f, -1, 2);
  // Applying the turns one at a time checks the order without relying on quaternion
  // multiplication.
  ExpectNear(Quaternion::Euler(e) * v, qy * (qx * (qz * v)), 1e-5f);
  // Hamilton product: a * b applies b first.
  ExpectNear((qy * qx) * v, qy * (qx * v), 1e-5f);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  // Angles come back in [0, 360): -45 becomes 315, and -705 becomes 15 after two full turns. The
  // pitches stay between -90 and 90, because a steeper one would come back as a different triple
  // for the same rotation.
  const struct {
    Vector3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},         {{10, 20, 30}, {10, 20, 30}},      {{-45, 100, -170}, {315, 100, 190}},
      {{80, 359, 1}, {80, 359, 1}},   {{-89, 180, 90}, {271, 180, 90}},  {{30, -705, 400}, {30, 15, 40}},
      {{45, 270, 180}, {45, 270, 180}}, {{-10, -10, -10}, {350, 350, 350}},
  };
  for (const auto& c : cases) {
    const Vector3 got = Quaternion::Euler(c.in).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], 0.0f);
      EXPECT_LT(got[i], 360.0f);
      // Compared as an angle difference, so 359.999 and 0 count as nearly equal instead of a full
      // turn apart.
      EXPECT_NEAR(Mathf::DeltaAngle(got[i], c.out[i]), 0, 0.01f)
          << "axis " << i << " of (" << c.in.x << "," << c.in.y << "," << c.in.z << ") gave " << got[i];
    }
  }
  // At gimbal lock the angles differ but the rotation survives.
  const Quaternion locked = Quaternion::Euler(90, 30, 20);
  // At a pitch of 90 yaw and roll turn about the same line, so just their difference, here 30 - 20
  // = 10, can be recovered. Comparing the angles one by one would reject valid answers.
  ExpectSameRotation(Quaternion::Euler(locked.eulerAngles()), locked);
  EXPECT_NEAR(locked.eulerAngles().x, 90, 0.01f);
}

TEST(Quaternion, LookRotation) {
  EXPECT_NEAR(Quaternion::LookRotation(Vector3::right).eulerAngles().y, 90, 1e-3f);
  ExpectSameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
  // A zero direction has nothing to look along and gives identity.
  ExpectSameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);

  // Forward vectors need not be unit length nor at right angles to up. The rows with up along or
  // against forward leave the roll undefined, yet must still produce a valid rotation.
  const struct {
    Vector3 forward, up;
  } cases[] = {{{1, 2, 3}, Vector3::up}, {{-4, 0, -1}, Vector3::up}, {{0, -1, 1}, Vector3(1, 1, 0)},
               {{0.2f, 0.1f, -3}, Vector3::right}, {Vector3::up, Vector3::up}, {Vector3::down, Vector3::up},
               {{0, 0, -2}, Vector3::forward}};
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    // Unit length is checked first, since a scaled quaternion would no longer be a pure rotation.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
    ExpectNear(q * Vector3::forward, c.forward.normalized());
    // Forward is met exactly and up just as closely as possible, so the expected up is the part of
    // c.up perpendicular to forward.
    const Vector3 wantUp = Vector3::ProjectOnPlane(c.up, c.forward).normalized();
    // When up is parallel to forward the projection vanishes and there is no up direction to
    // compare with.
    if (wantUp != Vector3::zero) ExpectNear(q * Vector3::up, wantUp);
    // Always a proper rotation: right = up x forward.
    ExpectNear(q * Vector3::right, Vector3::Cross(q * Vector3::up, q * Vector3::forward));
  }
}

TEST(Quaternion, FromToRotation) {
  // The opposite pairs are the hard rows: the cross product of the two vectors is zero there, so a
  // perpendicular axis has to be found some other way.
  const struct {
    Vector3 from, to;
  } cases[] = {{Vector3::forward, Vector3::right}, {{1, 2, 3}, {-3, 0, 1}}, {Vector3::up, Vector3::up},
               {Vector3::right, Vector3::left},     {{0, 2, 0}, {0, -1, 0}}, {{1, 1, 1}, {-1, -1, -1}}};
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    // A rotation keeps length, so the comparison is between directions.
    ExpectNear(q * c.from.normalized(), c.to.normalized());
    // Many rotations carry from onto to. Requiring the angle between the vectors selects the
    // shortest one, without extra twist about the result.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 0.01f);
  }
}

TEST(Quaternion, InterpolationAndAngles) {
  const Quaternion quarter = Quaternion::Euler(0, 90, 0);
  ExpectSameRotation(Quaternion::Slerp(Quaternion::identity, quarter, 0.5f), Quaternion::Euler(0, 45, 0));
  // Lerp and Slerp agree at the midpoint by symmetry; at other values of t they generally differ,
  // so 0.5 is the value that can share an expectation.
  ExpectSameRotation(Quaternion::Lerp(Quaternion::identity, quarter, 0.5f), Quaternion::Euler(0, 45, 0));
  ExpectSameRotation(Quaternion::Slerp(Quaternion::identity, quarter, 2.0f), quarter);
  // Unclamped t = 2 continues past the end: twice 90 is 180.
  ExpectSameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, quarter, 2.0f), Quaternion::Euler(0, 180, 0));
  // -q is the same rotation; interpolation still takes the short way.
  const Quaternion negated(-quarter.x, -quarter.y, -quarter.z, -quarter.w);
  // The dot product of identity and negated is negative, about -0.707. Without flipping one sign
  // the path would run the long way and miss 45 degrees.
  ExpectSameRotation(Quaternion::Slerp(Quaternion::identity, negated, 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_TRUE(negated == quarter);

  // The row with quarter and negated must give 0, which requires the sign of the dot product to be
  // ignored.
  const struct {
    Quaternion a, b;
    float angle;
  } angles[] = {{Quaternion::identity, quarter, 90},
                {Quaternion::Euler(10, 20, 30), Quaternion::Euler(10, 20, 30), 0},
                {Quaternion::identity, Quaternion::Euler(0, 180, 0), 180},
                {quarter, negated, 0},
                {Quaternion::Euler(0, 0, 30), Quaternion::Euler(0, 0, -30), 60}};
  for (const auto& c : angles) EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.angle, 0.01f);

  // The step is in degrees: 30 of the 90 are covered, while 200 stops at the target.
  ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity, quarter, 30), Quaternion::Euler(0, 30, 0));
  ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity, quarter, 200), quarter);
}

TEST(Quaternion, AngleAxisAndInverse) {
  ExpectSameRotation(Quaternion::AngleAxis(90, Vector3::up), Quaternion::Euler(0, 90, 0));
  // The axis is normalized first; using length 5 directly would not give a unit quaternion.
  ExpectNear(Quaternion::AngleAxis(90, Vector3(0, 0, 5)) * Vector3::right, Vector3::up);
  ExpectSameRotation(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);

  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(70, Vector3(1, 2, 3)).ToAngleAxis(angle, axis);
  // The angle comes back in degrees and the axis at unit length, though (1, 2, 3) went in
  // unnormalized.
  EXPECT_NEAR(angle, 70, 1e-3f);
  ExpectNear(axis, Vector3(1, 2, 3).normalized());
  Quaternion::identity.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 0, 1e-4f);
  // Identity has no particular axis, so just the length is checked; callers can still use the axis
  // as a direction.
  EXPECT_NEAR(axis.magnitude(), 1, 1e-6f);

  const Quaternion q = Quaternion::Euler(20, -130, 75);
  ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity);
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3), 1e-5f);
  // Scaling all four components by 3 leaves the direction unchanged, so Normalize must bring back
  // q itself.
  Quaternion scaled(q.x * 3, q.y * 3, q.z * 3, q.w * 3);
  scaled.Normalize();
  EXPECT_NEAR(scaled.x, q.x, 1e-6f);
  EXPECT_NEAR(scaled.w, q.w, 1e-6f);
}

TEST(Matrix4x4, LayoutIsColumnMajor) {
  const Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
  // An element sits at column * 4 + row, so the translation in column 3 starts at index 12.
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  // The call operator takes row first, then column, the opposite of the storage order.
  EXPECT_EQ(t(0, 3), 1.0f);
  ExpectNear(t.GetColumn(3), Vector4(1, 2, 3, 1));
  ExpectNear(t.GetRow(0), Vector4(1, 0, 0, 1));
  EXPECT_EQ(t.transpose()(3, 0), 1.0f);
  // a * b applies b first.
  const Matrix4x4 ts = t * Matrix4x4::Scale(Vector3(2, 2, 2));
  // Scaling comes first: 1 * 2 + 1 = 3 in x. The reverse order would give (1 + 1) * 2 = 4.
  ExpectNear(ts.MultiplyPoint(Vector3::one), Vector3(3, 4, 5));
  // Directions ignore the translation, leaving the scale alone.
  ExpectNear(ts.MultiplyVector(Vector3::one), Vector3(2, 2, 2));
}

TEST(Matrix4x4, TrsMatchesQuaternionRotation) {
  const struct {
    Vector3 pos;
    Vector3 euler;
    Vector3 scale;
    Vector3 point;
  } cases[] = {{{0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}},
               {{1, -2, 3}, {30, 45, 60}, {1, 1, 1}, {4, 5, 6}},
               {{-5, 0, 2}, {-80, 10, 170}, {2, 0.5f, 3}, {1, -1, 0.25f}}};
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::Euler(c.euler);
    const Matrix4x4 trs = Matrix4x4::TRS(c.pos, q, c.scale);
    // Scale, then rotate, then translate. The third row has unequal scales, so swapping scale and
    // rotation would show.
    const Vector3 expected = c.pos + q * Vector3::Scale(c.scale, c.point);
    ExpectNear(trs.MultiplyPoint(c.point), expected, 1e-4f);
    // The bottom row of a TRS matrix is 0, 0, 0, 1, so both ways of transforming a point have to
    // agree.
    ExpectNear(trs.MultiplyPoint3x4(c.point), expected, 1e-4f);
    ExpectNear(trs.MultiplyVector(c.point), q * Vector3::Scale(c.scale, c.point), 1e-4f);
    ExpectNear(Matrix4x4::Rotate(q).MultiplyPoint(c.point), q * c.point, 1e-4f);
    ExpectNear(trs.inverse() * trs, Matrix4x4::identity, 1e-5f);
    // Rotation contributes a factor of 1, leaving the product of the scales: 2 * 0.5 * 3 = 3 in
    // the last row.
    EXPECT_NEAR(trs.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
  }
  const Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
  // A perspective matrix has a different bottom row, so a shortcut inverse made for TRS matrices
  // would fail here.
  ExpectNear(proj * proj.inverse(), Matrix4x4::identity, 1e-4f);
  // Singular: the zero matrix, not garbage.
  ExpectNear(Matrix4x4::TRS(Vector3::one, Quaternion::identity, Vector3(0, 1, 1)).inverse(), Matrix4x4::zero, 0);
}

TEST(Matrix4x4, ProjectionsMapNearAndFarToGlClipSpace) {
  const float n = 0.5f, f = 50, fov = 60, aspect = 2;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
  // Depth is positive along +z. The near plane lands on -1 and the far plane on 1, the OpenGL
  // range.
  EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, n)).z, -1, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, f)).z, 1, 1e-4f);
  // Half the height of the view at depth 10: 10 * tan(30°) is about 5.77. The field of view is
  // vertical, so the half width is that times the aspect.
  const float halfH = 10 * std::tan(fov * 0.5f * Mathf::Deg2Rad);
  ExpectNear(p.MultiplyPoint(Vector3(halfH * aspect, halfH, 10)).xy(), Vector2(1, 1));
  ExpectNear(p.MultiplyPoint(Vector3(-halfH * aspect, -halfH, 10)).xy(), Vector2(-1, -1));
  EXPECT_GT((p * Vector4(0, 0, 1, 1)).w, 0.0f);  // in front: positive w

  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 1, 11);
  // The near lower left corner maps to -1 on all axes. Depth is linear, unlike in perspective, so
  // z = 6, halfway between 1 and 11, maps to 0.
  ExpectNear(o.MultiplyPoint(Vector3(-4, -3, 1)), Vector3(-1, -1, -1));
  ExpectNear(o.MultiplyPoint(Vector3(4, 3, 11)), Vector3(1, 1, 1));
  ExpectNear(o.MultiplyPoint(Vector3(0, 0, 6)), Vector3(0, 0, 0));
}

TEST(Matrix4x4, LookAtIsTheCameraWorldMatrix) {
  const Vector3 eye(2, 3, -10), target(-1, 0, 5);
  const Matrix4x4 world = Matrix4x4::LookAt(eye, target, Vector3::up);
  const float dist = Vector3::Distance(eye, target);
  // LookAt places the camera in the world: its origin goes to the eye, and the point dist along
  // its +z axis goes to the target.
  ExpectNear(world.MultiplyPoint(Vector3::zero), eye, 1e-4f);
  ExpectNear(world.MultiplyPoint(Vector3(0, 0, dist)), target, 1e-4f);
  // Rendering needs the opposite direction, world to camera, hence the inverse.
  const Matrix4x4 view = world.inverse();
  ExpectNear(view.MultiplyPoint(target), Vector3(0, 0, dist), 1e-4f);
  const Vector3 ndc = (Matrix4x4::Perspective(60, 1, 0.1f, 100) * view).MultiplyPoint(target);
  // The point looked at must appear in the centre of the screen.
  ExpectNear(ndc.xy(), Vector2::zero, 1e-5f);
  // Camera up stays on the world-up side.
  EXPECT_GT(world.MultiplyVector(Vector3::up).y, 0.0f);
  // World right shows on the right of the screen for a camera looking down +z.
  const Matrix4x4 vp = Matrix4x4::Perspective(60, 1, 0.1f, 100) * Matrix4x4::LookAt(Vector3::zero, Vector3::forward, Vector3::up).inverse();
  // A sign check is enough to detect a mirrored image, which the centred target above cannot
  // reveal.
  EXPECT_GT(vp.MultiplyPoint(Vector3(1, 0, 5)).x, 0.0f);
  EXPECT_GT(vp.MultiplyPoint(Vector3(0, 1, 5)).y, 0.0f);
}

}  // namespace
