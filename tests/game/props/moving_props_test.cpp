// Props that tilt, spin, freeze, explode or swallow hazards.
#include <gtest/gtest.h>

#include "game/obstacles/hazard_test_support.h"
#include "game/props/ConditionalRotation.h"
#include "game/props/Explode.h"
#include "game/props/FreezeProp.h"
#include "game/props/Pit.h"
#include "game/props/RotatePivotProp.h"
#include "game/props/rotator.h"

namespace {

// Each test builds its props in code or spawns them from a template, runs frames, and then reads
// the result from the transform, the rigid bodies or the prop's own flags. Ropes are assigned
// before the first frames run, because a prop that watches ropes takes their whole segment counts
// then and later cuts are judged against them. Frames run at sixty a second, so each wait is
// chosen to outlast the rotation time or the fall it checks.
class MovingPropsTest : public HazardTest {
 protected:
  // Turns the z angle, read as 0 to 360, into a signed one so that a tilt to the negative side can
  // be compared directly: 330 becomes -30, while 20 stays 20.
  static float Tilt(const Component* c) {
    float z = c->transform()->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

TEST_F(MovingPropsTest, ConditionalRotationTiltsOnlyWhenTheLeftRopeGoesFirst) {
  LoadGame();
  for (const bool rightFirst : {true, false}) {
    SCOPED_TRACE(rightFirst ? "right first" : "left first");
    // The rig of the first pass stays in the scene, so the second one stands six units away from
    // it.
    const float x = rightFirst ? -3.0f : 3.0f;
    auto* right = MakeRope({x + 1, 6, 0}, 10);
    auto* left = MakeRope({x - 1, 6, 0}, 10);
    GameObject* go = GameObject::Create("Lever");
    go->transform()->SetPosition({x, 0, 0});
    auto* lever = go->AddComponent<ConditionalRotation>();
    lever->rightRope = right;
    lever->leftRope = left;
    lever->rotationTime = 0.5f;
    // The lever gets two frames with both ropes whole, and ten more between the cuts, so that it
    // sees the first cut alone and the order is unambiguous.
    Frames(2);
    CutRope(rightFirst ? right : left, 4);
    Frames(10);
    CutRope(rightFirst ? left : right, 4);
    Frames(60);
    // With the right rope first the lever stays level even after the left one is cut too, so the
    // first cut settles the outcome. The -30 is the lever's own default angle, as the test sets
    // none.
    EXPECT_EQ(lever->isFree, !rightFirst);
    EXPECT_NEAR(Tilt(lever), rightFirst ? 0.0f : -30.0f, 0.5f);
  }
}

TEST_F(MovingPropsTest, RotatePivotPropTiltsOnceEveryRopeIsCut) {
  LoadGame();
  // No ropes: at the first frame, after its start-up tilt's time.
  GameObject* bare = GameObject::Create("Bare");
  auto* alone = bare->AddComponent<RotatePivotProp>();
  alone->rotationTime = 0.5f;
  Frames(1);
  EXPECT_TRUE(alone->isFree) << "free at the first frame";
  Frames(40);
  // 41 frames are about 0.68 s, past the 0.5 s rotation, so the tilt has come to rest at the
  // default angle.
  EXPECT_NEAR(Tilt(alone), -30.0f, 0.5f);

  // Two ropes: one cut frees both end points but tilts nothing; the second tilts it.
  auto* a = MakeRope({-1, 6, 0}, 10);
  auto* b = MakeRope({1, 6, 0}, 10);
  // Held kinematic so that the check after the first cut can tell that the end points were
  // released.
  for (auto* rope : {a, b}) rope->endPoint->GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* go = GameObject::Create("Gate");
  auto* gate = go->AddComponent<RotatePivotProp>();
  gate->connectedRopes = {a, b};
  gate->rotationAngle = -90;
  gate->rotationTime = 0.5f;
  Frames(2);
  // One count per rope, in the order of connectedRopes, taken while both are whole.
  EXPECT_EQ(gate->connectedRopePiecesCount, (std::vector<std::int32_t>{10, 10}));
  CutRope(a, 5);
  Frames(40);
  EXPECT_FALSE(gate->isFree);
  EXPECT_NEAR(Tilt(gate), 0.0f, 1e-3);
  EXPECT_FALSE(b->endPoint->GetComponent<Rigidbody>()->isKinematic()) << "one cut frees every end point";
  CutRope(b, 5);
  Frames(40);
  EXPECT_TRUE(gate->isFree);
  EXPECT_NEAR(Tilt(gate), -90.0f, 0.5f);
}

TEST_F(MovingPropsTest, StartUpTiltUsesTheRotationTime) {
  GameObject* go = GameObject::Create("Platform");
  auto* lever = go->AddComponent<ConditionalRotation>();
  lever->initialRotation = true;
  lever->initialRotationAngle = 20;
  lever->rotationTime = 1.0f;
  // About half of the one-second rotation. The wide bounds accept any easing but fail if the tilt
  // jumps to its end or has not begun; the 40 frames that follow carry it past the full second.
  Frames(31);
  EXPECT_GT(Tilt(lever), 1.0f);
  EXPECT_LT(Tilt(lever), 19.0f) << "still on its way halfway through";
  Frames(40);
  EXPECT_NEAR(Tilt(lever), 20.0f, 0.01f);
}

TEST_F(MovingPropsTest, ExplosionWithoutDirectionThrowsPiecesStraightUp) {
  // Without gravity the speeds read two frames later come from the explosion alone; otherwise
  // those frames would take about 0.33 off v.y.
  Physics::gravity = Vector3::zero;
  GameObject* crate = Spawn("prop_explodable_crate", {0, 2, 0});
  auto* explode = crate->GetComponent<Explode>();
  Frames(3);  // in the simulation
  const auto lines = Logged([&] { explode->ExplodeObject(Vector3::zero); });
  EXPECT_EQ(Count(lines, "Explosion Dir: (0.00, 0.00, 0.00)"), 1);
  Frames(2);
  EXPECT_FALSE(crate->GetComponent<Collider>()) << "the whole-crate collider is gone";
  EXPECT_FALSE(crate->GetComponent<Rigidbody>());
  EXPECT_FALSE(crate->transform()->Find("Danger"));
  ASSERT_EQ(explode->pieces.size(), 3u);
  for (auto& piece : explode->pieces) {
    ASSERT_TRUE(piece);
    const Vector3 v = piece->velocity();
    // An impulse changes speed by force over mass, and the bounds allow a factor from 1 to 1.5.
    // With a force of 6 and a mass of 2, v.y would have to lie between 3 and 4.5.
    const float perMass = explode->explosionForce / piece->mass();
    EXPECT_FALSE(piece->isKinematic());
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_NEAR(v.z, 0, 1e-3);
    EXPECT_GE(v.y, 1.0f * perMass - 1e-3);
    EXPECT_LE(v.y, 1.5f * perMass + 1e-3);
  }
  Physics::gravity = {0, -9.81f, 0};
}

TEST_F(MovingPropsTest, FreezePropFallsThroughUntilTheGround) {
  MakeGround(0);
  GameObject* go = GameObject::Create("Prop");
  go->transform()->SetPosition({0, 4, 0});
  go->AddComponent<Rigidbody>();
  go->AddComponent<BoxCollider>();
  GameObject* child = GameObject::Create("Part");
  child->transform()->SetParent(go->transform(), false);
  child->AddComponent<SphereCollider>();
  auto* prop = go->AddComponent<FreezeProp>();
  // Something in the way that is not ground.
  GameObject* plank = GameObject::Create("Plank");
  plank->transform()->SetPosition({0, 2, 0});
  plank->AddComponent<BoxCollider>()->SetSize({3, 0.2f, 3});
  Frames(1);
  // Both the prop's own box and the child's sphere are collected, so a compound prop falls through
  // as a whole.
  ASSERT_EQ(prop->colliders.size(), 2u);
  for (auto& c : prop->colliders) EXPECT_TRUE(c->isTrigger());
  Frames(90);
  for (auto& c : prop->colliders) EXPECT_FALSE(c->isTrigger()) << "solid once it reached the ground";
  // Had the plank stopped it, the prop would rest above y = 2, so a height under 1 shows that it
  // went through.
  EXPECT_LT(go->transform()->position().y, 1.0f) << "it passed the plank";
}

TEST_F(MovingPropsTest, RotatorSpinsAndPitsSwitchOffFallingHazards) {
  GameObject* wheel = GameObject::Create("Wheel");
  auto* spin = wheel->AddComponent<rotator>();
  GameObject* lava = GameObject::Create("Lava");
  lava->tag = "Pit";
  // The top of the lava is at y = 0, two units below the blade. A free fall of that height takes
  // about 0.64 s, well within the 59 frames after activation.
  lava->transform()->SetPosition({5, -0.5f, 0});
  lava->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
  lava->AddComponent<Pit>();
  GameObject* blade = Spawn("hazard_circular_blade", {5, 2, 0});
  auto* obstacle = blade->GetComponent<Obstacle>();
  Frames(1);
  obstacle->Activate();
  Frames(59);
  // 60 frames in all make one second, and 50 degrees is below the point where Tilt would fold the
  // angle to a negative one.
  EXPECT_NEAR(Tilt(spin), 50.0f, 1.0f) << "50 degrees a second";
  EXPECT_FALSE(obstacle->active) << "the pit disarmed it";
  EXPECT_TRUE(blade->GetComponent<Rigidbody>()->isKinematic());
}

}  // namespace
