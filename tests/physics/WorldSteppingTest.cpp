// Fixed stepping of the world on its own: catch-up bound and kinematic moves.
#include <gtest/gtest.h>

#include "physics/bullet/PhysicsWorld.h"

using namespace hw::phys;

TEST(WorldStepping, CatchUpIsBoundedAndTheBacklogDropped) {
  WorldSettings s;
  s.maxStepsPerFrame = 3;
  PhysicsWorld w(s);
  int calls = 0;
  EXPECT_EQ(w.Advance(1.0f / 60.0f, [&] { ++calls; }), 1);
  EXPECT_EQ(w.Advance(1.0f / 120.0f), 0);  // half a step waits for the next frame
  EXPECT_EQ(w.Advance(1.0f / 120.0f), 1);
  EXPECT_EQ(w.Advance(1.0f), 3);  // a long hitch: three steps, not sixty
  EXPECT_EQ(w.Advance(1.0f / 60.0f), 1);  // and no backlog afterwards
  EXPECT_EQ(w.StepCount(), 6u);
  EXPECT_EQ(calls, 1);
}

TEST(WorldStepping, KinematicMovesCarryTheirVelocityIntoContacts) {
  PhysicsWorld w;
  w.SetGravity({0, 0, 0});
  BodyDesc pusher;
  pusher.type = BodyType::Kinematic;
  const BodyId p = w.CreateBody(pusher);
  ShapeDesc box;
  box.kind = ShapeKind::Box;
  box.halfExtents = {0.5f, 0.5f, 0.5f};
  w.AddShape(p, box);
  BodyDesc ball;
  ball.pose.position = {1.5f, 0, 0};
  const BodyId b = w.CreateBody(ball);
  ShapeDesc sphere;
  sphere.radius = 0.5f;
  w.AddShape(b, sphere);
  // 3 m/s to the right for half a second; the ball is hit and flies on faster than the pusher.
  for (int i = 0; i < 30; ++i) {
    w.MoveKinematic(p, {{3.0f * (i + 1) / 60.0f, 0, 0}, Quaternion::identity});
    w.Step();
  }
  EXPECT_NEAR(w.GetPose(p).position.x, 1.5f, 1e-5f);
  EXPECT_GT(w.GetVelocity(b).x, 2.9f);
  EXPECT_GT(w.GetPose(b).position.x, 2.5f);
  // A teleport carries no velocity.
  w.SetPose(p, {{-10, 0, 0}, Quaternion::identity});
  w.Step();
  EXPECT_EQ(w.GetVelocity(p), Vector3::zero);
}
