// Rigid body state through the component: forces, freezing, kinematic switching, determinism.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Loader.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsFixture.h"

namespace {

using Bodies = PhysicsTest;

struct ForceCase {
  // The four modes differ in two ways, whether the mass divides the push and whether it is spread
  // over the step. For a push of 4 on 2 kg at 60 steps a second, Force gives 4 / 2 / 60 = 0.033,
  // Acceleration 4 / 60 = 0.067, Impulse 4 / 2 = 2 and VelocityChange 4.
  ForceMode mode;
  float expected;  // x velocity after one fixed step of a 2 kg body pushed by (4, 0, 0)
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
  LoadScene(R"({"name": "Puck", "components": [
    {"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "SphereCollider"}]})");
  auto* rb = Get<Rigidbody>("Puck");
  // The body steps once at rest, so the push meets a body already in the simulation; FreshBodies
  // covers the other case.
  Frames(1);
  rb->AddForce({4, 0, 0}, GetParam().mode);
  Frames(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expected, 1e-4f);
  Frames(1);  // continuous forces last one step; nothing more is added
  EXPECT_NEAR(rb->velocity().x, GetParam().expected, 1e-4f);
  // Both steps after the push move the body at the full new velocity, hence two steps of travel:
  // for VelocityChange 4 * 2 / 60 = 0.133.
  EXPECT_NEAR(Find("Puck")->transform()->position().x, GetParam().expected * 2.0f / 60.0f, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 4.0f / 2.0f / 60.0f},
                                           ForceCase{ForceMode::Acceleration, 4.0f / 60.0f},
                                           ForceCase{ForceMode::Impulse, 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 4.0f}));

// Every push a body can get, as made on a body created in the same frame.
struct FreshPush {
  // Doubles as the test's name suffix, so it has to be unique in the list and made of characters
  // gtest accepts in a name.
  const char* name;
  // A plain function pointer, so the lambdas in the list can't capture anything. The object's
  // position comes in as `at`, which lets a push at a point keep the same offset on two bodies
  // that stand in different places.
  void (*push)(Rigidbody& rb, const Vector3& at);
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of FreshPush. Without it a failure would show the struct's raw bytes.
void PrintTo(const FreshPush& p, std::ostream* os) { *os << p.name; }

class FreshBodies : public PhysicsTest, public ::testing::WithParamInterface<FreshPush> {};

// A body instantiated this frame (no step yet, colliders not yet in the world) must come out of
// its first step exactly as one that has already stepped at rest and got the same push. The
// collider sits off the object's origin so the centre of mass is not where the object is.
TEST_P(FreshBodies, PushGivenBeforeTheFirstStepActsInIt) {
  // With the collider centred at (0.3, 0, 0.1), a push at (1, 0.2, 0) has the lever arm (0.7, 0.2,
  // -0.1). An impulse of (0, 0, 2) there turns the body by (0.4, -1.4, 0); taken about the
  // object's origin it would be (0.4, -2, 0), so a wrong centre of mass shows up in the spin.
  Write("templates/block.json", R"({"name": "Block", "components": [
    {"type": "Rigidbody", "mass": 2, "useGravity": false, "constraints": "FreezePositionY"},
    {"type": "BoxCollider", "size": [1, 0.5, 2], "center": [0.3, 0, 0.1]}]})");
  LoadScene(R"({"name": "Floorless"})");
  const GameObject* block = Templates::Get("block");
  ASSERT_NE(block, nullptr);
  // Twenty units apart, far more than the block's size, so the two bodies can't touch and differ
  // only in age.
  const Vector3 oldAt(-10, 0, 0), newAt(10, 0, 0);
  auto* older = Object::Instantiate(block, oldAt, Quaternion::identity)->GetComponent<Rigidbody>();
  Frames(2);
  // No frame may run between this line and the pushes, or the fresh body would have stepped and
  // the test would compare two equal cases.
  auto* fresh = Object::Instantiate(block, newAt, Quaternion::identity)->GetComponent<Rigidbody>();
  GetParam().push(*older, oldAt);
  GetParam().push(*fresh, newAt);
  Frames(1);
  const Vector3 v = older->velocity(), w = older->angularVelocity();
  // Two bodies that both ignored the push would agree perfectly, so the reference must have moved
  // first. The Force case gives about 30 / 2 / 60 = 0.25 along x, well over the limit.
  EXPECT_GT(v.magnitude() + w.magnitude(), 0.1f) << "the push did nothing at all";
  auto text = [](const Vector3& a) {
    return std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(a.z);
  };
  EXPECT_LT((fresh->velocity() - v).magnitude(), 1e-4f) << text(fresh->velocity()) << " vs " << text(v);
  EXPECT_LT((fresh->angularVelocity() - w).magnitude(), 1e-4f)
      << text(fresh->angularVelocity()) << " vs " << text(w);
  // The bodies start at different places, so what is compared is how far each has moved from its
  // own start.
  EXPECT_LT((fresh->position() - newAt - (older->position() - oldAt)).magnitude(), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, FreshBodies,
    ::testing::Values(
        FreshPush{"Force", [](Rigidbody& rb, const Vector3&) { rb.AddForce({30, 5, 6}, ForceMode::Force); }},
        FreshPush{"Acceleration", [](Rigidbody& rb, const Vector3&) { rb.AddForce({30, 5, 6}, ForceMode::Acceleration); }},
        FreshPush{"Impulse", [](Rigidbody& rb, const Vector3&) { rb.AddForce({3, 5, -1}, ForceMode::Impulse); }},
        FreshPush{"VelocityChange", [](Rigidbody& rb, const Vector3&) { rb.AddForce({3, 5, -1}, ForceMode::VelocityChange); }},
        FreshPush{"ImpulseAtPosition",
                  [](Rigidbody& rb, const Vector3& at) { rb.AddForceAtPosition({0, 0, 2}, at + Vector3(1, 0.2f, 0), ForceMode::Impulse); }},
        FreshPush{"ForceAtPosition",
                  [](Rigidbody& rb, const Vector3& at) { rb.AddForceAtPosition({0, 0, 60}, at + Vector3(1, 0.2f, 0), ForceMode::Force); }},
        FreshPush{"VelocityChangeAtPosition",
                  [](Rigidbody& rb, const Vector3& at) {
                    rb.AddForceAtPosition({0, 1, 1}, at + Vector3(-1, 0, 0), ForceMode::VelocityChange);
                  }},
        FreshPush{"TorqueForce", [](Rigidbody& rb, const Vector3&) { rb.AddTorque({0, 40, 5}, ForceMode::Force); }},
        FreshPush{"TorqueAcceleration", [](Rigidbody& rb, const Vector3&) { rb.AddTorque({0, 60, 5}, ForceMode::Acceleration); }},
        FreshPush{"TorqueImpulse", [](Rigidbody& rb, const Vector3&) { rb.AddTorque({0.5f, 1, 0}, ForceMode::Impulse); }},
        FreshPush{"TorqueVelocityChange", [](Rigidbody& rb, const Vector3&) { rb.AddTorque({1, 2, 0}, ForceMode::VelocityChange); }},
        FreshPush{"SetVelocity", [](Rigidbody& rb, const Vector3&) { rb.SetVelocity({2, 1, -3}); }},
        FreshPush{"SetAngularVelocity", [](Rigidbody& rb, const Vector3&) { rb.SetAngularVelocity({0, 3, 1}); }},
        FreshPush{"VelocityThenImpulse",
                  [](Rigidbody& rb, const Vector3&) {
                    // Call order matters here: the set velocity plus 4 / 2 along z makes (2, 0,
                    // 2), while a set applied after the impulse would leave (2, 0, 0).
                    rb.SetVelocity({2, 0, 0});
                    rb.AddForce({0, 0, 4}, ForceMode::Impulse);
                  }},
        FreshPush{"ImpulsesThenVelocity",
                  [](Rigidbody& rb, const Vector3& at) {
                    // An off-centre impulse gives both speed and spin, so each of the two setters
                    // below has something to replace.
                    rb.AddForceAtPosition({0, 0, 4}, at + Vector3(1, 0, 0), ForceMode::Impulse);
                    rb.SetVelocity({1, 0, 0});
                    rb.AddTorque({0, 1, 0}, ForceMode::VelocityChange);
                    // Comes last, so it replaces the spin from the impulse and from the torque.
                    // The end state is velocity (1, 0, 0) and spin (0, 0, 2); pushes kept aside
                    // and added after the setters would leave extra z speed and y spin.
                    rb.SetAngularVelocity({0, 0, 2});
                  }}),
    [](const ::testing::TestParamInfo<FreshPush>& info) { return std::string(info.param.name); });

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
  // Set before the first step, so the body has its constraints from the start of the fall.
  rb->SetConstraints(GetParam().constraints);
  Frames(1);
  // A shove high on one side: it would both slide and tip over.
  rb->AddForceAtPosition({6, 0, 3}, Find("Block")->transform()->position() + Vector3(0, 0.5f, 0),
                         ForceMode::Impulse);
  // One second is ample for the drop: free fall covers 4.9 m in that time and the block starts 2 m
  // up.
  Frames(60);
  Transform* t = Find("Block")->transform();
  const float angle = Quaternion::Angle(t->rotation(), Quaternion::identity);
  if (GetParam().turns)
    EXPECT_GT(angle, 5.0f);
  else
    EXPECT_LT(angle, 0.01f);
  // Height is left out because the block falls in each case; only sideways movement tells whether
  // it slid.
  const float drift = Vector3(t->position().x, 0, t->position().z).magnitude();
  if (GetParam().slides)
    EXPECT_GT(drift, 0.5f);
  else
    EXPECT_LT(drift, 1e-4f);
  // This holds for the value 122 too: less the 112 of the rotation flags it leaves 10, which does
  // not contain the 4 of FreezePositionY.
  EXPECT_LT(t->position().y, 0.8f);  // it fell onto the ground in every case
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, Freezing,
    ::testing::Values(FreezeCase{RigidbodyConstraints::None, true, true},
                      FreezeCase{RigidbodyConstraints::FreezeRotation, false, true},
                      FreezeCase{static_cast<RigidbodyConstraints>(122), false, false}));

TEST_F(Bodies, FreezeRotationFlagMapsToTheConstraints) {
  LoadScene(R"({"name": "B", "components": [{"type": "Rigidbody", "constraints": "FreezePositionY"}]})");
  auto* rb = Get<Rigidbody>("B");
  rb->SetFreezeRotation(true);
  // The rotation flags are added to the position flag that the scene set, not put in its place.
  EXPECT_EQ(static_cast<int>(rb->constraints()), 4 + 112);
  EXPECT_TRUE(rb->freezeRotation());
  // Clearing must take away the rotation flags alone; resetting to None would lose
  // FreezePositionY.
  rb->SetFreezeRotation(false);
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezePositionY);
}

TEST_F(Bodies, SwitchingKinematicMidFlightStopsAndRestarts) {
  LoadScene(R"({"name": "Ball", "position": [0, 20, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})");
  auto* rb = Get<Rigidbody>("Ball");
  Transform* t = Find("Ball")->transform();
  Frames(30);
  // Half a second of fall gives about -4.9. Without real speed at this point, the stop checked
  // below would prove nothing.
  ASSERT_LT(rb->velocity().y, -4.0f);
  rb->SetIsKinematic(true);
  // Read after the switch and compared exactly later, so even a tiny leftover movement fails.
  const Vector3 held = t->position();
  Frames(30);
  EXPECT_EQ(t->position(), held);
  EXPECT_EQ(rb->velocity(), Vector3::zero);

  // Moved by code while kinematic, then let go: falls from rest from the new place.
  t->SetPosition({1, 15, 0});
  // Lets one step run with the body still kinematic at its new place before it is let go.
  Frames(1);
  rb->SetIsKinematic(false);
  Frames(20);
  const float time = 20.0f / 60.0f;
  EXPECT_NEAR(t->position().x, 1.0f, 1e-4f);
  // A third of a second from rest is a fall of 0.545 m, to about 14.455. Had the speed of the
  // first fall survived, the ball would be some 1.6 m lower.
  EXPECT_NEAR(t->position().y, 15.0f - 0.5f * 9.81f * time * time, 0.05f);
  EXPECT_NEAR(rb->velocity().y, -9.81f * time, 0.05f);
}

TEST_F(Bodies, SameInputsGiveTheSameRun) {
  auto run = [this] {
    // Each run must begin from an empty world, or the second would inherit objects and solver
    // state from the first.
    World::Reset();
    LoadScene(R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "A", "position": [0, 1, 0], "rotation": [10, 20, 30], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
      {"name": "B", "position": [0.3, 2.5, 0.2], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]},
      {"name": "C", "position": [-0.2, 4, 0.1], "rotation": [45, 0, 0], "components": [{"type": "Rigidbody"}, {"type": "CapsuleCollider"}]})");
    Frames(150);
    // Seven floats per body, position then rotation, in the order A, B, C; that makes index 1 the
    // height of A.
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
  // Exact equality with no tolerance: a difference in the last bit of one float counts as a
  // different run.
  EXPECT_EQ(run(), first);
  EXPECT_GT(first[1], 0.0f);  // something physical happened: A still rests above the ground
}

}  // namespace
