// Ids of the world's bodies, shapes and joints: stale ids after their slot is reused, and the
// order of contact messages, which follows creation and not the ids' values.
#include <gtest/gtest.h>

#include <vector>

#include "physics/bullet/PhysicsWorld.h"

using namespace hw::phys;

namespace {

ShapeDesc Ball() {
  ShapeDesc s;
  s.radius = 0.25f;
  return s;
}

BodyId BallAt(PhysicsWorld& w, Vector3 at) {
  BodyDesc d;
  d.pose.position = at;
  const BodyId b = w.CreateBody(d);
  w.AddShape(b, Ball());
  return b;
}

}  // namespace

TEST(WorldHandles, AnIdWhoseRecordIsGoneFindsNothingOnceItsSlotIsReused) {
  PhysicsWorld w;
  const BodyId a = BallAt(w, {0, 0, 0});
  const BodyId anchor = BallAt(w, {0, 2, 0});
  JointDesc jd;
  jd.body = a;
  jd.connected = anchor;
  const JointId joint = w.CreateJoint(jd);
  ASSERT_TRUE(w.IsJoint(joint));
  const ShapeId shape = w.AddShape(a, Ball());
  w.DestroyBody(a);  // its shapes and joints go with it
  EXPECT_FALSE(w.IsBody(a));
  EXPECT_FALSE(w.IsShape(shape));
  EXPECT_FALSE(w.IsJoint(joint));

  const BodyId b = BallAt(w, {5, 0, 0});
  const ShapeId shape2 = w.AddShape(b, Ball());
  jd.body = b;
  const JointId joint2 = w.CreateJoint(jd);
  EXPECT_NE(b, a);
  EXPECT_NE(shape2, shape);
  EXPECT_NE(joint2, joint);
  EXPECT_FALSE(w.IsBody(a));
  EXPECT_FALSE(w.IsShape(shape));
  EXPECT_FALSE(w.IsJoint(joint));
  EXPECT_TRUE(w.IsBody(b) && w.IsShape(shape2) && w.IsJoint(joint2));
  EXPECT_EQ(w.ShapeBody(shape2), b);
  EXPECT_EQ(w.ShapeBody(shape), 0u);
  // Calls on a stale id change nothing.
  w.SetVelocity(a, {9, 9, 9});
  w.DestroyBody(a);
  EXPECT_EQ(w.GetVelocity(b), Vector3::zero);
  EXPECT_TRUE(w.IsBody(b));
}

TEST(WorldHandles, ContactMessagesComeInTheOrderTheShapesWereMade) {
  PhysicsWorld w;
  BodyDesc ground;
  ground.type = BodyType::Static;
  const BodyId g = w.CreateBody(ground);
  ShapeDesc slab;
  slab.kind = ShapeKind::Box;
  slab.halfExtents = {10, 0.5f, 10};
  slab.local.position = {0, -0.5f, 0};
  const ShapeId groundShape = w.AddShape(g, slab);
  // Two bodies made and gone leave their slots free; the next two take them in reverse, so
  // the later ball gets the smaller id.
  const BodyId gone1 = BallAt(w, {-20, 5, 0});
  const BodyId gone2 = BallAt(w, {20, 5, 0});
  w.DestroyBody(gone1);
  w.DestroyBody(gone2);
  const BodyId first = BallAt(w, {-2, 0.5f, 0});
  const BodyId second = BallAt(w, {2, 0.5f, 0});
  ASSERT_LT(second, first) << "the slots were not reused as this test expects";

  std::vector<BodyId> entered;
  for (int i = 0; i < 120 && entered.empty(); ++i) {
    w.Step();
    for (const PairEvent& e : w.Events()) {
      if (e.phase != PairPhase::Enter) continue;
      EXPECT_EQ(e.shapeA, groundShape) << "the older shape comes first in a pair";
      entered.push_back(e.bodyB);
    }
  }
  EXPECT_EQ(entered, (std::vector<BodyId>{first, second}));
}
