// Rigid body state through the component: forces, freezing, kinematic switching, determinism.
#include <gtest/gtest.h>

#include "physics/BoxCollider.h"
#include "physics/PhysicsFixture.h"

namespace {

using Bodies = PhysicsTest;

// The expected speed shows whether a mode divides by the mass and whether it multiplies by the
// step time.
struct ForceCase {
  ForceMode mode;
  float expected;  // x velocity after one fixed step of a 2 kg body pushed by (4, 0, 0)
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
  LoadScene(R"({"name": "Puck", "components": [
    {"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "SphereCollider"}]})");
  auto* rb = Get<Rigidbody>("Puck");
  // Without gravity the puck is still at rest after this frame, so the push alone explains the
  // speed measured later.
  Frames(1);
  rb->AddForce({4, 0, 0}, GetParam().mode);
  Frames(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expected, 1e-4f);
  Frames(1);  // continuous forces last one step; nothing more is added
  EXPECT_NEAR(rb->velocity().x, GetParam().expected, 1e-4f);
  // The push already moves the puck in the step that applies it, so two frames of travel count.
  // For Impulse that is 2 * 2 / 60 = 0.067.
  EXPECT_NEAR(Find("Puck")->transform()->position().x, GetParam().expected * 2.0f / 60.0f, 2e-3f);
}

// Force gives 4 / 2 / 60 = 0.033 and Acceleration drops the mass, 4 / 60 = 0.067. Impulse divides
// by the mass only, 4 / 2 = 2, and VelocityChange is taken as it stands.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 4.0f / 2.0f / 60.0f},
                                           ForceCase{ForceMode::Acceleration, 4.0f / 60.0f},
                                           ForceCase{ForceMode::Impulse, 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 4.0f}));

// Says for a set of constraints whether the shoved block may still tip over and whether it may
// still move sideways.
struct FreezeCase {
  RigidbodyConstraints constraints;
  bool turns;
  bool slides;
};

class Freezing : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Freezing, ConstraintsHoldTheirAxes) {
  LoadScene(R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Block", "position": [0, 2, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})");
  auto* rb = Get<Rigidbody>("Block");
  // Applied to a body that is already loaded, and a frame runs before the shove.
  rb->SetConstraints(GetParam().constraints);
  Frames(1);
  // A shove high on one side: it would both slide and tip over.
  rb->AddForceAtPosition({6, 0, 3}, Find("Block")->transform()->position() + Vector3(0, 0.5f, 0),
                         ForceMode::Impulse);
  Frames(60);
  Transform* t = Find("Block")->transform();
  const float angle = Quaternion::Angle(t->rotation(), Quaternion::identity);
  if (GetParam().turns)
    EXPECT_GT(angle, 5.0f);
  else
    EXPECT_LT(angle, 0.01f);
  // Height is left out, since the block falls in each case and only sideways movement is in
  // question.
  const float drift = Vector3(t->position().x, 0, t->position().z).magnitude();
  if (GetParam().slides)
    EXPECT_GT(drift, 0.5f);
  else
    EXPECT_LT(drift, 1e-4f);
  // The block starts at y = 2, so it gets this low only if vertical movement stayed free.
  EXPECT_LT(t->position().y, 0.8f);  // it fell onto the ground in every case
}

// 122 contains the rotation bits, 112, but not 4, which is FreezePositionY. The block therefore
// neither turns nor slides, yet still falls.
INSTANTIATE_TEST_SUITE_P(
    Constraints, Freezing,
    ::testing::Values(FreezeCase{RigidbodyConstraints::None, true, true},
                      FreezeCase{RigidbodyConstraints::FreezeRotation, false, true},
                      FreezeCase{static_cast<RigidbodyConstraints>(122), false, false}));

TEST_F(Bodies, FreezeRotationFlagMapsToTheConstraints) {
  LoadScene(R"({"name": "B", "components": [{"type": "Rigidbody", "constraints": "FreezePositionY"}]})");
  auto* rb = Get<Rigidbody>("B");
  rb->SetFreezeRotation(true);
  // Freezing rotation adds 112 to the 4 that was loaded; unfreezing must remove only those bits,
  // so that the position constraint survives.
  EXPECT_EQ(static_cast<int>(rb->constraints()), 4 + 112);
  EXPECT_TRUE(rb->freezeRotation());
  rb->SetFreezeRotation(false);
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezePositionY);
}

TEST_F(Bodies, SwitchingKinematicMidFlightStopsAndRestarts) {
  LoadScene(R"({"name": "Ball", "position": [0, 20, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})");
  auto* rb = Get<Rigidbody>("Ball");
  Transform* t = Find("Ball")->transform();
  Frames(30);
  // Half a second of free fall gives about 9.81 * 0.5 = 4.9 m/s downwards, which proves the ball
  // was moving before the switch.
  ASSERT_LT(rb->velocity().y, -4.0f);
  rb->SetIsKinematic(true);
  const Vector3 held = t->position();
  Frames(30);
  // Compared exactly: a kinematic body must not creep at all under gravity, and its earlier speed
  // must be gone.
  EXPECT_EQ(t->position(), held);
  EXPECT_EQ(rb->velocity(), Vector3::zero);

  // Moved by code while kinematic, then let go: falls from rest from the new place.
  t->SetPosition({1, 15, 0});
  // The ball spends this frame at the new place while still kinematic, so the fall timed below
  // begins only at the release.
  Frames(1);
  rb->SetIsKinematic(false);
  Frames(20);
  const float time = 20.0f / 60.0f;
  EXPECT_NEAR(t->position().x, 1.0f, 1e-4f);
  // In a third of a second the ball drops 0.545 to about 14.455 and reaches -3.27 m/s. The
  // tolerance leaves room for simulating in discrete steps.
  EXPECT_NEAR(t->position().y, 15.0f - 0.5f * 9.81f * time * time, 0.05f);
  EXPECT_NEAR(rb->velocity().y, -9.81f * time, 0.05f);
}

TEST_F(Bodies, SameInputsGiveTheSameRun) {
  auto run = [this] {
    // Clears what the previous run left, so both runs load the same scene into an empty world.
    World::Reset();
    LoadScene(R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "A", "position": [0, 1, 0], "rotation": [10, 20, 30], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
      {"name": "B", "position": [0.3, 2.5, 0.2], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]},
      {"name": "C", "position": [-0.2, 4, 0.1], "rotation": [45, 0, 0], "components": [{"type": "Rigidbody"}, {"type": "CapsuleCollider"}]})");
    Frames(150);
    // Seven floats for each body, position and then rotation, so index 1 is the height of A.
    std::vector<float> state;
    for (const char* n : {"A", "B", "C"}) {
      const Transform* t = Find(n)->transform();
      for (float v : {t->position().x, t->position().y, t->position().z, t->rotation().x,
                      t->rotation().y, t->rotation().z, t->rotation().w})
        state.push_back(v);
    }
    return state;
  };
  const std::vector<float> first = run();
  // Exact equality of floats is intended; a tolerance would hide small differences that grow in a
  // longer run.
  EXPECT_EQ(run(), first);
  EXPECT_GT(first[1], 0.0f);  // something physical happened: A still rests above the ground
}

}  // namespace
