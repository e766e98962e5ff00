// Joints through the components: a rope chain built the way the game builds ropes, hinges,
// re-connecting and destroying joints at run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics/ConfigurableJoint.h"
#include "physics/HingeJoint.h"
#include "physics/PhysicsFixture.h"
#include "engine/scene/Loader.h"
#include "physics/SphereCollider.h"

namespace {

// One rope segment: light sphere, position locked to its predecessor, free to turn.
constexpr const char* kPiece = R"({"name": "Piece", "tag": "Rope", "layer": "Rope", "components": [
  {"type": "Rigidbody", "mass": 0.1, "drag": 0.5},
  {"type": "SphereCollider", "radius": 0.05},
  {"type": "ConfigurableJoint", "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}]})";

class Joints : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Write("templates/piece.json", kPiece);
    // Segments of one rope do not collide with each other.
    Write("config/physics.json", R"({"layerCollisions": {"Rope": ["Default", "Ground"]}})");
  }

  // Start point, `count` pieces `spacing` apart below it, then the end body tied to the last.
  std::vector<Rigidbody*> BuildChain(int count, float spacing, Rigidbody* end) {
    Rigidbody* prev = Get<Rigidbody>("Start");
    Vector3 cursor = prev->transform()->position();
    std::vector<Rigidbody*> pieces;
    for (int i = 0; i < count; ++i) {
      cursor += Vector3(0, -spacing, 0);
      GameObject* piece = Object::Instantiate(Templates::Get("piece"), cursor, Quaternion::identity,
                                              Find("Rope")->transform());
      auto* joint = piece->GetComponent<ConfigurableJoint>();
      joint->SetAxis({0, 0, 1});
      joint->SetConnectedBody(prev);
      prev = piece->GetComponent<Rigidbody>();
      pieces.push_back(prev);
    }
    end->transform()->SetPosition(prev->transform()->position());
    end->GetComponent<Joint>()->SetConnectedBody(prev);
    return pieces;
  }
};

TEST_F(Joints, ThirtySegmentChainHoldsOneKilogramAndSettles) {
  LoadScene(R"({"name": "Start", "position": [0, 10, 0], "components": [{"type": "Rigidbody", "isKinematic": true}]},
    {"name": "Rope"},
    {"name": "Boy", "position": [2, 3, 0], "components": [
      {"type": "Rigidbody", "mass": 1}, {"type": "CapsuleCollider", "radius": 0.25, "height": 1, "center": [0, -0.5, 0]},
      {"type": "ConfigurableJoint", "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}]})");
  auto* boy = Get<Rigidbody>("Boy");
  const float spacing = 0.12f;
  const std::vector<Rigidbody*> pieces = BuildChain(30, spacing, boy);
  const float rest = 30 * spacing;

  auto length = [&] {
    float sum = (pieces[0]->position() - Get<Rigidbody>("Start")->position()).magnitude();
    for (std::size_t i = 1; i < pieces.size(); ++i)
      sum += (pieces[i]->position() - pieces[i - 1]->position()).magnitude();
    return sum + (boy->position() - pieces.back()->position()).magnitude();
  };
  float longest = 0.0f;
  for (int i = 0; i < 60 * 5; ++i) {
    Frames(1);
    longest = std::max(longest, length());
  }
  EXPECT_LT(longest, rest * 1.10f);
  EXPECT_GT(longest, rest * 0.99f);

  float restless = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    restless = std::max(restless, boy->velocity().magnitude());
    for (Rigidbody* p : pieces) restless = std::max(restless, p->velocity().magnitude());
  }
  EXPECT_LT(restless, 0.01f);
  // Hangs straight under the start point, a chain length below it.
  EXPECT_NEAR(boy->position().x, 0.0f, 0.01f);
  EXPECT_NEAR(boy->position().y, 10.0f - rest, rest * 0.02f);
}

TEST_F(Joints, DestroyingAJointDropsTheBody) {
  LoadScene(R"({"name": "Hook", "position": [0, 5, 0], "components": [{"type": "Rigidbody", "isKinematic": true}]},
    {"name": "Weight", "position": [0, 4, 0], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
      {"type": "ConfigurableJoint", "connectedBody": {"ref": "Hook", "component": "Rigidbody"},
       "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}]})");
  Transform* weight = Find("Weight")->transform();
  Frames(60);
  EXPECT_NEAR(weight->position().y, 4.0f, 0.01f);
  Object::Destroy(Find("Weight")->GetComponent<ConfigurableJoint>());
  Frames(30);
  EXPECT_LT(weight->position().y, 4.0f - 1.0f);
}

TEST_F(Joints, ChangingTheConnectedBodyReanchorsAtTheCurrentPose) {
  LoadScene(R"({"name": "Left", "position": [-2, 5, 0], "components": [{"type": "Rigidbody", "isKinematic": true}]},
    {"name": "Right", "position": [3, 5, 0], "components": [{"type": "Rigidbody", "isKinematic": true}]},
    {"name": "Weight", "position": [-2, 4, 0], "components": [
      {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2},
      {"type": "ConfigurableJoint", "connectedBody": {"ref": "Left", "component": "Rigidbody"},
       "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}]})");
  Frames(30);
  auto* joint = Get<ConfigurableJoint>("Weight");
  Transform* weight = Find("Weight")->transform();
  // Moved under the other hook and tied there: hangs 1 below it from then on.
  weight->SetPosition({3, 4, 0});
  joint->SetConnectedBody(Get<Rigidbody>("Right"));
  Frames(60);
  EXPECT_NEAR(weight->position().x, 3.0f, 0.01f);
  EXPECT_NEAR(weight->position().y, 4.0f, 0.01f);

  // No connected body: held by the world where it is.
  joint->SetConnectedBody(nullptr);
  Find("Right")->transform()->SetPosition({6, 5, 0});
  Frames(30);
  EXPECT_NEAR(weight->position().x, 3.0f, 0.01f);
  EXPECT_NEAR(weight->position().y, 4.0f, 0.01f);
}

TEST_F(Joints, LinearDrivePullsTowardsItsTarget) {
  // Held by the world, free only up and down, a 200 N/m spring aiming 0.1 above the rest pose:
  // gravity pulls it m g / k = 0.049 below that.
  LoadScene(R"({"name": "Float", "position": [0, 5, 0], "components": [
    {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2},
    {"type": "ConfigurableJoint", "xMotion": "Locked", "zMotion": "Locked",
     "angularXMotion": "Locked", "angularYMotion": "Locked", "angularZMotion": "Locked",
     "yDrive": {"positionSpring": 200, "positionDamper": 20}, "targetPosition": [0, 0.1, 0]}]})");
  Frames(240);
  const Vector3 p = Find("Float")->transform()->position();
  EXPECT_NEAR(p.y, 5.0f + 0.1f - 9.81f / 200.0f, 0.003f);
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
}

struct HingeCase {
  const char* name;
  const char* settings;      // HingeJoint fields
  float expectedAngle;       // degrees about the hinge axis, after settling
  float tolerance;
};

class Hinges : public PhysicsTest, public ::testing::WithParamInterface<HingeCase> {};

TEST_P(Hinges, TurnsAboutItsAxisWithinLimitsAndSprings) {
  // A door hinged on its left edge about world y, pushed open by a steady torque.
  LoadScene(std::string(R"({"name": "Frame", "position": [0, 1, 0], "components": [{"type": "Rigidbody", "isKinematic": true}]},
    {"name": "Door", "position": [0.5, 1, 0], "components": [
      {"type": "Rigidbody", "useGravity": false, "angularDrag": 2}, {"type": "BoxCollider", "size": [1, 2, 0.1]},
      {"type": "HingeJoint", "connectedBody": {"ref": "Frame", "component": "Rigidbody"},
       "anchor": [-0.5, 0, 0], "axis": [0, 1, 0])") +
             GetParam().settings + "}]}");
  auto* door = Get<Rigidbody>("Door");
  for (int i = 0; i < 240; ++i) {
    if (std::string(GetParam().name) != "SpringAlone") door->AddTorque({0, 0.5f, 0});
    Frames(1);
  }
  float angle;
  Vector3 axis;
  Find("Door")->transform()->rotation().ToAngleAxis(angle, axis);
  if (axis.y < 0) angle = -angle;
  EXPECT_NEAR(angle, GetParam().expectedAngle, GetParam().tolerance);
  // The hinge edge stays where it was.
  EXPECT_NEAR((Find("Door")->transform()->TransformPoint({-0.5f, 0, 0}) - Vector3(0, 1, 0)).magnitude(), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Hinges,
    ::testing::Values(HingeCase{"Limited", R"(, "useLimits": true, "limits": {"min": -10, "max": 30})", 30.0f, 2.0f},
                      HingeCase{"SpringAlone", R"(, "useSpring": true, "spring": {"spring": 20, "damper": 5, "targetPosition": 45})", 45.0f, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
