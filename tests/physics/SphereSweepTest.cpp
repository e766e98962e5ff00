// Box and sphere sweeps against spheres (rope segments) are met in closed form. Checked against
// a brute-force walk along each sweep that finds the first touch from plain distances, over a
// fixed random field of spheres on single-shape and two-shape bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "physics/bullet/PhysicsWorld.h"

using namespace hw::phys;

namespace {

constexpr float kMargin = 0.005f;

struct Ball {
  Vector3 centre;
  float radius;
  ShapeId shape;
};

// Distance from p to the box (centre c, half extents h, rotation q).
float BoxDistance(Vector3 p, Vector3 c, Vector3 h, Quaternion q) {
  const Vector3 local = Quaternion::Inverse(q) * (p - c);
  const Vector3 out(std::max(std::abs(local.x) - h.x, 0.0f), std::max(std::abs(local.y) - h.y, 0.0f),
                    std::max(std::abs(local.z) - h.z, 0.0f));
  return out.magnitude();
}

struct Reference {
  int ball = -1;  // first ball touched, -1 for none
  float distance = 0.0f;
  bool nearTie = false;  // another ball is touched within a hair of the first
};

// The first touch along the sweep, to 1e-4 of a unit: steps, then bisection per ball.
Reference FirstTouch(const std::vector<Ball>& balls, Vector3 from, Vector3 dir, float length, Vector3 half,
                     Quaternion q, float sphereRadius, bool box) {
  std::vector<float> touch(balls.size(), -1.0f);
  for (size_t i = 0; i < balls.size(); ++i) {
    auto gap = [&](float t) {
      const Vector3 at = from + dir * t;
      // The query box is rounded by a 5 mm margin inside its extents.
      const float d = box ? BoxDistance(balls[i].centre, at, half - Vector3::one * kMargin, q) - kMargin
                          : Vector3::Distance(balls[i].centre, at) - sphereRadius;
      return d - balls[i].radius;
    };
    const float step = 0.01f;
    float prev = 0.0f;
    for (float t = step; t <= length + step; t += step) {
      const float tt = std::min(t, length);
      if (gap(tt) <= 0.0f) {
        float lo = prev, hi = tt;
        for (int k = 0; k < 30; ++k) {
          const float mid = 0.5f * (lo + hi);
          (gap(mid) <= 0.0f ? hi : lo) = mid;
        }
        touch[i] = hi;
        break;
      }
      prev = tt;
    }
  }
  Reference r;
  for (size_t i = 0; i < balls.size(); ++i)
    if (touch[i] >= 0.0f && (r.ball < 0 || touch[i] < r.distance)) {
      r.ball = static_cast<int>(i);
      r.distance = touch[i];
    }
  for (size_t i = 0; i < balls.size(); ++i)
    if (static_cast<int>(i) != r.ball && touch[i] >= 0.0f && touch[i] - r.distance < 2e-3f) r.nearTie = true;
  return r;
}

TEST(SphereSweeps, BoxAndSphereSweepsHitTheFirstSphereTheyTouch) {
  PhysicsWorld w;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<Ball> balls;
  for (int i = 0; i < 40; ++i) {
    BodyDesc d;
    d.type = BodyType::Kinematic;
    d.pose.position = {3.0f * u(rng), 3.0f * u(rng), 0.5f * u(rng)};
    d.pose.rotation = Quaternion::Euler(90 * u(rng), 90 * u(rng), 90 * u(rng));
    const BodyId body = w.CreateBody(d);
    // Every fourth body carries two spheres (one compound shape in Bullet).
    for (int k = 0; k < (i % 4 == 0 ? 2 : 1); ++k) {
      ShapeDesc s;
      s.radius = 0.05f + 0.1f * (u(rng) + 1.0f);
      s.local.position = k ? Vector3(0.3f, 0.0f, 0.0f) : Vector3::zero;
      const ShapeId id = w.AddShape(body, s);
      balls.push_back({d.pose.position + d.pose.rotation * s.local.position, s.radius, id});
    }
  }
  int hits = 0, checked = 0;
  for (int n = 0; n < 300; ++n) {
    const bool box = n % 3 != 0;
    const Vector3 from(4.0f * u(rng), 4.0f * u(rng), -6.0f + u(rng));
    // Aimed near a ball, so grazing hits and near misses on every side come up.
    const Ball& aim = balls[static_cast<size_t>(n) % balls.size()];
    const Vector3 dir = (aim.centre + Vector3(u(rng), u(rng), u(rng)) * 0.3f - from).normalized();
    const Vector3 half(0.1f + 0.05f * (u(rng) + 1), 0.1f, 0.05f + 0.05f * (u(rng) + 1));
    const Quaternion q = n % 2 ? Quaternion::identity : Quaternion::Euler(40 * u(rng), 40 * u(rng), 40 * u(rng));
    const float sphereRadius = 0.1f;
    const float length = 12.0f;
    QueryHit hit;
    const bool got = box ? w.BoxCast(from, half, dir, q, length, QueryFilter{}, &hit)
                         : w.SphereCast(from, sphereRadius, dir, length, QueryFilter{}, &hit);
    const Reference ref = FirstTouch(balls, from, dir, length, half, q, sphereRadius, box);
    ASSERT_EQ(got, ref.ball >= 0) << "sweep " << n;
    if (!got) continue;
    ++hits;
    EXPECT_NEAR(hit.distance, ref.distance, 2e-3f) << "sweep " << n;
    if (ref.nearTie) continue;
    ++checked;
    EXPECT_EQ(hit.shape, balls[ref.ball].shape) << "sweep " << n;
    // The normal points from the sphere's centre towards the swept shape at the hit.
    const Vector3 at = from + dir * hit.distance;
    EXPECT_GT(Vector3::Dot(hit.normal, at - balls[ref.ball].centre), 0.0f) << "sweep " << n;
  }
  EXPECT_GT(hits, 150);
  EXPECT_GT(checked, 120);
}

}  // namespace
