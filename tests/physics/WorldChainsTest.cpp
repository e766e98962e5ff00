// The chain solver through the world API: what a rope needs of it beyond holding its length.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/bullet/PhysicsWorld.h"

using namespace hw::phys;

namespace {

constexpr float kSpacing = 0.12f;

WorldSettings Chains() {
  WorldSettings s;
  s.chainSubsteps = 20;
  return s;
}

JointDesc Ball(BodyId body, BodyId connected, Vector3 anchor = {}) {
  JointDesc j;
  j.body = body;
  j.connected = connected;
  j.anchor = anchor;
  for (Motion& m : j.linear) m = Motion::Locked;
  return j;
}

BodyId Sphere(PhysicsWorld& w, Vector3 at, float radius = 0.05f, float mass = 0.1f) {
  BodyDesc d;
  d.mass = mass;
  d.pose.position = at;
  const BodyId b = w.CreateBody(d);
  ShapeDesc s;
  s.radius = radius;
  w.AddShape(b, s);
  return b;
}

BodyId StaticBox(PhysicsWorld& w, Vector3 at, Vector3 half) {
  BodyDesc d;
  d.type = BodyType::Static;
  d.pose.position = at;
  const BodyId b = w.CreateBody(d);
  ShapeDesc s;
  s.kind = ShapeKind::Box;
  s.halfExtents = half;
  w.AddShape(b, s);
  return b;
}

struct Rope {
  BodyId hook = 0;
  std::vector<BodyId> segments;
  std::vector<JointId> joints;  // joints[i] holds segments[i] to the one above
};

// `count` segments from a kinematic hook at `top` towards `direction`.
Rope HangRope(PhysicsWorld& w, Vector3 top, int count, Vector3 direction = {0, -1, 0}) {
  Rope r;
  BodyDesc hook;
  hook.type = BodyType::Kinematic;
  hook.pose.position = top;
  r.hook = w.CreateBody(hook);
  BodyId prev = r.hook;
  for (int i = 0; i < count; ++i) {
    const BodyId s = Sphere(w, top + direction * (kSpacing * static_cast<float>(i + 1)));
    r.joints.push_back(w.CreateJoint(Ball(s, prev)));
    r.segments.push_back(s);
    prev = s;
  }
  return r;
}

BodyId Plank(PhysicsWorld& w, Vector3 at) {
  BodyDesc d;
  d.mass = 2.0f;
  d.pose.position = at;
  const BodyId b = w.CreateBody(d);
  ShapeDesc s;
  s.kind = ShapeKind::Box;
  s.halfExtents = {1.0f, 0.1f, 0.2f};
  w.AddShape(b, s);
  return b;
}

TEST(WorldChains, ACutDropsTheLowerPartAndTheUpperStaysOnItsHook) {
  PhysicsWorld w(Chains());
  const Rope r = HangRope(w, {0, 10, 0}, 20);
  for (int i = 0; i < 30; ++i) w.Step();
  w.DestroyJoint(r.joints[10]);
  for (int i = 0; i < 30; ++i) w.Step();  // half a second
  const float upperEnd = w.GetPose(r.segments[9]).position.y;
  const float lowerTop = w.GetPose(r.segments[10]).position.y;
  EXPECT_NEAR(upperEnd, 10.0f - 10 * kSpacing, 0.02f);
  // Free fall for half a second is 1.2 m; drag takes a little.
  EXPECT_LT(lowerTop, 10.0f - 11 * kSpacing - 1.0f);
  EXPECT_NEAR(w.GetVelocity(r.segments[15]).y, -4.9f, 0.5f);
}

TEST(WorldChains, SegmentsLieOnAStaticBoxAndTellOfTheContact) {
  PhysicsWorld w(Chains());
  const BodyId floor = StaticBox(w, {0, 0, 0}, {5, 0.5f, 5});
  const Rope r = HangRope(w, {-1.2f, 1.0f, 0}, 20, {1, 0, 0});  // sideways, 0.5 m above the floor
  w.DestroyJoint(r.joints[0]);  // off its hook: it drops flat
  bool touched = false;
  for (int i = 0; i < 90; ++i) {
    w.Step();
    for (const PairEvent& e : w.Events())
      if (e.kind == PairKind::Collision && e.phase == PairPhase::Enter && (e.bodyA == floor || e.bodyB == floor))
        touched = true;
  }
  EXPECT_TRUE(touched);
  for (BodyId s : r.segments) {
    const float y = w.GetPose(s).position.y;
    EXPECT_NEAR(y, 0.55f, 0.01f) << "resting on the floor, not in it";
  }
  EXPECT_LT(std::abs(w.GetVelocity(r.segments[10]).x), 0.05f) << "friction stops it";
}

// A plank on two ropes hangs level; cut one and it swings down from the other: the solve turns
// the bodies it holds, it does not just carry them.
TEST(WorldChains, ABodyOnTwoRopesTurnsWhenOneIsCut) {
  PhysicsWorld w(Chains());
  const Rope left = HangRope(w, {-1, 10, 0}, 10);
  const Rope right = HangRope(w, {1, 10, 0}, 10);
  const float bottom = 10.0f - 10 * kSpacing;
  const BodyId plank = Plank(w, {0, bottom - 0.1f, 0});
  w.CreateJoint(Ball(plank, left.segments.back(), {-1, 0.1f, 0}));
  w.CreateJoint(Ball(plank, right.segments.back(), {1, 0.1f, 0}));
  for (int i = 0; i < 60; ++i) w.Step();
  EXPECT_NEAR(w.GetPose(plank).position.y, bottom - 0.1f, 0.03f);
  EXPECT_GT(std::abs(w.GetPose(plank).rotation.w), 0.999f) << "level while both hold";
  w.DestroyJoint(right.joints[5]);
  for (int i = 0; i < 45; ++i) w.Step();
  const Quaternion q = w.GetPose(plank).rotation;
  const float angle = 2.0f * std::acos(std::min(std::abs(q.w), 1.0f));
  EXPECT_GT(angle, 0.6f) << "swung down on the left rope";
  const Pose p = w.GetPose(plank);
  const Vector3 corner = p.position + p.rotation * Vector3(-1, 0.1f, 0);
  EXPECT_LT(Vector3::Distance(corner, w.GetPose(left.segments.back()).position), 0.05f)
      << "the left rope still holds its corner";
}

TEST(WorldChains, CastsFindSegmentsWhereTheSolveLeftThem) {
  PhysicsWorld w(Chains());
  const Rope r = HangRope(w, {0, 10, 0}, 20);
  w.SetVelocity(r.segments.back(), {3, 0, 0});
  for (int i = 0; i < 20; ++i) w.Step();
  for (int k : {4, 12, 19}) {
    const Vector3 at = w.GetPose(r.segments[static_cast<std::size_t>(k)]).position;
    QueryHit hit;
    ASSERT_TRUE(w.Raycast(at + Vector3(-2, 0, 0), {1, 0, 0}, 4.0f, {}, &hit)) << k;
    // The one it met (this one or a neighbour on the slanted rope) is where the hit says.
    EXPECT_NEAR(Vector3::Distance(hit.point, w.GetPose(w.ShapeBody(hit.shape)).position), 0.05f, 0.005f) << k;
  }
}

// Only light small spheres are left to the solver: a ball on a rope keeps Bullet's contacts.
TEST(WorldChains, ABigBallOnARopeStillCollidesWithTheFloor) {
  PhysicsWorld w(Chains());
  StaticBox(w, {0, 0, 0}, {5, 0.5f, 5});
  const Rope r = HangRope(w, {0, 3.0f, 0}, 10);
  const Vector3 end = w.GetPose(r.segments.back()).position;
  const BodyId ball = Sphere(w, end + Vector3(0, -0.6f, 0), 0.5f, 5.0f);
  w.CreateJoint(Ball(ball, r.segments.back(), {0, 0.6f, 0}));
  w.DestroyJoint(r.joints[0]);  // the whole thing drops onto the floor
  for (int i = 0; i < 120; ++i) w.Step();
  EXPECT_NEAR(w.GetPose(ball).position.y, 1.0f, 0.03f);
}

TEST(WorldChains, AChainAtRestSleepsAndAPushWakesIt) {
  PhysicsWorld w(Chains());
  const Rope r = HangRope(w, {0, 10, 0}, 15);
  for (int i = 0; i < 240; ++i) w.Step();
  EXPECT_TRUE(w.IsSleeping(r.segments[7]));
  const Vector3 before = w.GetPose(r.segments.back()).position;
  for (int i = 0; i < 30; ++i) w.Step();
  EXPECT_EQ(w.GetPose(r.segments.back()).position.y, before.y) << "asleep means still";
  w.AddForce(r.segments.back(), {0.2f, 0, 0}, ForceKind::Impulse);
  w.Step();
  EXPECT_FALSE(w.IsSleeping(r.segments[7]));
  for (int i = 0; i < 10; ++i) w.Step();
  EXPECT_GT(w.GetPose(r.segments.back()).position.x, before.x + 0.05f);
}

// A blade sliding into a rope asleep on the floor wakes it and shoves it aside.
TEST(WorldChains, AMovingKinematicBodyWakesARestingRopeAndPushesIt) {
  PhysicsWorld w(Chains());
  StaticBox(w, {0, 0, 0}, {5, 0.5f, 5});
  BodyDesc d;
  d.type = BodyType::Kinematic;
  d.pose.position = {0, 0.7f, -1.0f};
  const BodyId blade = w.CreateBody(d);
  ShapeDesc s;
  s.kind = ShapeKind::Box;
  s.halfExtents = {2, 0.15f, 0.1f};
  w.AddShape(blade, s);
  const Rope r = HangRope(w, {-1.2f, 0.6f, 0}, 20, {1, 0, 0});
  w.DestroyJoint(r.joints[0]);
  for (int i = 0; i < 300; ++i) w.Step();
  ASSERT_TRUE(w.IsSleeping(r.segments[10]));
  for (int i = 1; i <= 60; ++i) {
    w.MoveKinematic(blade, {{0, 0.7f, -1.0f + 0.03f * static_cast<float>(i)}, {}});
    w.Step();
  }
  EXPECT_GT(w.GetPose(r.segments[10]).position.z, 0.7f) << "shoved ahead of the blade";
}

}  // namespace
