// The position-based rope chain beside a world: stretch under a swinging body, cuts, the pin
// switch, speed clamps, obstacles, and its proxies as the world's casts see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics/bullet/PhysicsWorld.h"
#include "physics/bullet/RopeChainXpbd.h"

using namespace hw::phys;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpacing = 0.12f;
constexpr int kBodyLayer = 1, kRopeLayer = 2;
const Vector3 kHook(0.0f, 8.0f, 0.0f);

// Fields not set here keep their defaults. The clamp test builds the same settings again to read
// its speed limits from them.
RopeChainSettings Settings(int substeps) {
  RopeChainSettings s;
  s.substeps = substeps;
  s.layer = kRopeLayer;
  return s;
}

// A hook, `segments` particles of 0.1 kg 0.12 m apart at `slantDeg` from plumb, and, when
// bodyMass > 0, a box body of the world with its rotation frozen on the last link.
struct Hang {
  // Has to be declared before the chain, which is constructed from it; members are built in this
  // order and destroyed in reverse, so the world also outlives the chain.
  PhysicsWorld world;
  RopeChainXpbd chain;
  int hook = 0;
  std::vector<int> segments;  // then the body, if any, as the last entry of `points`
  std::vector<int> points;    // hook, segments, body
  std::vector<int> links;     // links[i] ties points[i] to points[i + 1]
  BodyId body = 0;

  Hang(int count, float bodyMass, float slantDeg, int substeps) : chain(world, Settings(substeps)) {
    world.SetLayersCollide(kRopeLayer, kRopeLayer, false);
    // The last segment starts 0.12 m from the box's centre, inside its half height of 0.25, so a
    // collision between the two layers would force them apart against the link.
    world.SetLayersCollide(kRopeLayer, kBodyLayer, false);
    const float a = slantDeg * 3.14159265f / 180.0f;
    // Plumb is (0, -1, 0) and 90 degrees points along +x; 50 degrees gives about (0.766, -0.643,
    // 0).
    const Vector3 dir(std::sin(a), -std::cos(a), 0.0f);
    hook = chain.AddParticle(kHook, 0.0f, false);
    points.push_back(hook);
    for (int i = 1; i <= count; ++i) {
      segments.push_back(chain.AddParticle(kHook + dir * (kSpacing * static_cast<float>(i)), 0.1f));
      points.push_back(segments.back());
    }
    if (bodyMass > 0.0f) {
      BodyDesc d;
      d.mass = bodyMass;
      d.freeze = kFreezeRotX | kFreezeRotY | kFreezeRotZ;
      d.pose.position = kHook + dir * (kSpacing * static_cast<float>(count + 1));
      body = world.CreateBody(d);
      ShapeDesc box;
      box.kind = ShapeKind::Box;
      box.halfExtents = {0.15f, 0.25f, 0.1f};
      box.layer = kBodyLayer;
      world.AddShape(body, box);
      points.push_back(chain.AddBody(body));
    }
    // points[0] is the hook, so links[i] for i > 0 ties segments[i - 1] to segments[i]. With 40
    // segments and a body there are 42 points and 41 links.
    for (std::size_t i = 1; i < points.size(); ++i) links.push_back(chain.AddLink(points[i - 1], points[i]));
  }

  // The chain is solved first and the world steps after it. The tests read positions and cast rays
  // only once both have run.
  void Frame() {
    chain.Step(kDt);
    world.Step();
  }

  // Path from the hook through every point still tied in a row, over its rest length, less one.
  float PathStretch() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
      length += Vector3::Distance(chain.Position(points[i - 1]), chain.Position(points[i]));
    // For 40 segments and a body the rest length is 41 * 0.12 = 4.92 m, so a path of 4.97 m gives
    // 0.01. Gaps are summed whether or not a link is cut, so the figure means stretch only on a
    // whole chain.
    return length / (kSpacing * static_cast<float>(points.size() - 1)) - 1.0f;
  }
};

struct SwingCase {
  float bodyMass;
  int substeps;
  float maxPeakStretch;
};

class RopeChainSwing : public ::testing::TestWithParam<SwingCase> {};

TEST_P(RopeChainSwing, HoldsTheBodyWithLittleStretchWhileHeSwingsThrough) {
  const SwingCase c = GetParam();
  Hang h(40, c.bodyMass, 50.0f, c.substeps);
  float peak = 0.0f;
  float leftmost = h.world.GetPose(h.body).position.x;
  // 2.5 s, a little more than the half period of a 4.92 m pendulum (about 2.2 s for small swings),
  // so the body has time to reach the far side.
  for (int f = 0; f < 150; ++f) {
    h.Frame();
    // Taken each frame because the load changes through the swing; the value at the end would miss
    // the peak.
    peak = std::max(peak, h.PathStretch());
    leftmost = std::min(leftmost, h.world.GetPose(h.body).position.x);
  }
  EXPECT_LT(peak, c.maxPeakStretch);
  // Released 50 degrees to the right on 4.9 m, he swings through to well left of the hook.
  EXPECT_LT(leftmost, kHook.x - 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Loads, RopeChainSwing,
                         ::testing::Values(SwingCase{1.0f, 20, 0.015f}, SwingCase{1.0f, 10, 0.03f},
                                           SwingCase{30.0f, 30, 0.06f}),
                         [](const ::testing::TestParamInfo<SwingCase>& info) {
                           // Both values go into the name since 1 kg appears twice, as in
                           // 1kg_20substeps and 1kg_10substeps; test names must be unique.
                           return std::to_string(static_cast<int>(info.param.bodyMass)) + "kg_" +
                                  std::to_string(info.param.substeps) + "substeps";
                         });

TEST(RopeChainXpbd, ACutDropsTheLowerPartWithTheBodyAndKeepsTheUpperOnItsHook) {
  Hang h(40, 1.0f, 0.0f, 20);
  for (int f = 0; f < 30; ++f) h.Frame();
  const float bodyY = h.world.GetPose(h.body).position.y;
  // segments[20] is the upper end of the dropped part, the first particle below the cut.
  const float lowerY = h.chain.Position(h.segments[20]).y;
  h.chain.Cut(h.links[20]);  // between segments 20 and 21
  EXPECT_FALSE(h.chain.IsLinked(h.links[20]));
  for (int f = 0; f < 30; ++f) h.Frame();  // 0.5 s: free fall is 1.23 m
  // The limit of 0.9 m leaves slack under the 1.23 m of free fall, yet a body still held by the
  // rope would fail it.
  EXPECT_LT(h.world.GetPose(h.body).position.y, bodyY - 0.9f);
  EXPECT_LT(h.chain.Position(h.segments[20]).y, lowerY - 0.9f);
  // segments[19] hangs 20 links below the hook, so it may be at most 2.4 m away plus one percent.
  EXPECT_LT(Vector3::Distance(h.chain.Position(h.segments[19]), kHook), 20 * kSpacing * 1.01f);
  // What is left of the body's chain still holds together.
  EXPECT_LT(h.chain.Stretch(h.links.back()), 0.02f);
}

TEST(RopeChainXpbd, ABodyNoLinkHoldsFallsAsTheWorldMovesIt) {
  Hang h(20, 1.0f, 0.0f, 20);
  for (int f = 0; f < 10; ++f) h.Frame();
  const float y0 = h.world.GetPose(h.body).position.y;
  // Speed is read before the cut and carried into the formula, so what is left of the settling
  // motion does not count as an error.
  const float vy0 = h.world.GetVelocity(h.body).y;
  h.chain.Cut(h.links.back());
  for (int f = 0; f < 30; ++f) h.Frame();
  const float t = 30 * kDt;
  const float expected = y0 + vy0 * t - 0.5f * 9.81f * t * t;
  EXPECT_NEAR(h.world.GetPose(h.body).position.y, expected, 0.03f);
}

TEST(RopeChainXpbd, APinnedSegmentHoldsStillUntilReleased) {
  Hang h(40, 1.0f, 50.0f, 20);
  for (int f = 0; f < 10; ++f) h.Frame();
  const int seg = h.segments[29];
  h.chain.SetPinned(seg, true);
  EXPECT_TRUE(h.chain.IsPinned(seg));
  // Read after pinning and compared exactly below, while the rest of the rope still pulls on the
  // segment.
  const Vector3 at = h.chain.Position(seg);
  for (int f = 0; f < 30; ++f) h.Frame();
  EXPECT_EQ(h.chain.Position(seg).x, at.x);
  EXPECT_EQ(h.chain.Position(seg).y, at.y);
  h.chain.SetPinned(seg, false);
  for (int f = 0; f < 30; ++f) h.Frame();
  EXPECT_GT(Vector3::Distance(h.chain.Position(seg), at), 0.05f);
}

TEST(RopeChainXpbd, SegmentSpeedsStayWithinTheClamps) {
  Hang h(10, 0.0f, 0.0f, 20);
  // Beyond the limits on both axes, so the clamps have to act within the one frame that follows.
  h.chain.SetVelocity(h.segments.back(), {40.0f, -40.0f, 0.0f});
  h.Frame();
  const RopeChainSettings s = Settings(20);
  for (int seg : h.segments) {
    const Vector3 v = h.chain.Velocity(seg);
    EXPECT_LE(v.x, s.maxVelocity.x);
    EXPECT_GE(v.y, s.minVelocity.y);
  }
  // Equality shows that the clamp was really reached; the bounds above would also pass for a rope
  // that hardly moved.
  EXPECT_EQ(h.chain.Velocity(h.segments.back()).x, s.maxVelocity.x);
}

TEST(RopeChainXpbd, ARopeDroppedOnABoxDrapesOverItWithoutSinkingIn) {
  Hang h(30, 0.0f, 90.0f, 20);  // straight out sideways
  RopeObstacle box;
  // The box's centre is about 2.7 m from the hook and the rope is 3.6 m long, so the rope can
  // reach it and hang over.
  box.pose.position = {1.8f, 6.0f, 0.0f};
  box.pose.rotation = Quaternion::Euler(0.0f, 0.0f, 20.0f);
  box.halfExtents = {0.4f, 0.3f, 0.5f};
  h.chain.AddObstacle(box);
  int touched = 0;
  for (int f = 0; f < 120; ++f) {
    h.Frame();
    for (int seg : h.segments) {
      // Turned into the box's own frame, where the tilted box becomes axis-aligned and each axis
      // can be compared with its half extent.
      const Vector3 local = Quaternion::Inverse(box.pose.rotation) * (h.chain.Position(seg) - box.pose.position);
      bool inside = true;
      // A segment counts as inside only when all three axes are within the extent plus 0.05, less
      // 5 mm of allowed sinking: along x that is 0.4 + 0.045 = 0.445.
      for (int i = 0; i < 3; ++i) inside = inside && std::abs(local[i]) < box.halfExtents[i] + 0.05f - 0.005f;
      EXPECT_FALSE(inside) << "segment inside the box at frame " << f;
      if (f == 119 && h.chain.Touched(seg)) ++touched;
    }
  }
  // Guards the check above, which a rope that missed the box altogether would pass too.
  EXPECT_GT(touched, 0);
}

TEST(RopeChainXpbd, TheWorldsCastsFindEachSegmentWhereTheSolveLeftIt) {
  Hang h(40, 1.0f, 50.0f, 20);
  for (int f = 0; f < 20; ++f) h.Frame();
  QueryFilter ropes;
  // Limits the ray to the rope layer, so the box body on layer 1 can't be the hit.
  ropes.layerMask = 1u << kRopeLayer;
  for (int i : {0, 13, 39}) {
    const int seg = h.segments[static_cast<std::size_t>(i)];
    const Vector3 at = h.chain.Position(seg);
    QueryHit hit;
    ASSERT_TRUE(h.world.Raycast(at + Vector3(0, 0, -3.0f), {0, 0, 1}, 10.0f, ropes, &hit)) << i;
    EXPECT_EQ(hit.body, h.chain.Proxy(seg)) << i;
    // The ray starts 3 m before the segment's centre and meets its surface 0.05 m earlier, at
    // 2.95. A proxy lagging behind the solve would be struck off centre, giving a longer distance
    // or a miss.
    EXPECT_NEAR(hit.distance, 3.0f - 0.05f, 1e-3f) << i;
  }
}

}  // namespace
