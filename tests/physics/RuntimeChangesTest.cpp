// Colliders and bodies changed while the simulation runs.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "physics/BoxCollider.h"
#include "physics/Physics.h"
#include "physics/PhysicsFixture.h"

namespace {

struct ChangeCase {
  const char* name;
  void (*change)(GameObject* crate, GameObject* platform);
  float crateY;            // where the crate is one second after the change (platform top is 0)
  const char* message;     // a message the crate must have received after the change, or ""
};

class RuntimeChange : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(RuntimeChange, TakesEffectAtTheNextStep) {
  // Written before the scene is loaded. The layer case depends on it: on that layer the crate must
  // fall through the platform.
  Write("config/physics.json", R"({"layerCollisions": {"Obstacle Transparent": ["Ground"]}})");
  LoadScene(R"({"name": "Platform", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
    {"name": "Crate", "position": [0, 0.25, 0], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "ContactProbe"}]})");
  Frames(30);
  auto* probe = Get<ContactProbe>("Crate");
  // The crate starts exactly on the platform (half of 0.5 above a top at 0). It must be in contact
  // before the change, or a fall afterwards would say nothing about the change.
  ASSERT_EQ(probe->Count("CollisionEnter", "Platform"), 1);
  // Drops the messages of the settling phase, so the counts below cover only what came after the
  // change.
  probe->log.clear();
  GameObject* crate = Find("Crate");
  GetParam().change(crate, Find("Platform"));
  Frames(60);
  EXPECT_NEAR(crate->transform()->position().y, GetParam().crateY, 0.05f);
  if (GetParam().message[0]) {
    EXPECT_GE(probe->Count(GetParam().message, "Platform"), 1);
  }
  // Picks out the cases in which the crate falls away; the lowered platform catches it at -0.75
  // and is not among them.
  if (GetParam().crateY < -1.0f) {
    EXPECT_LE(probe->Count("CollisionStay"), 1);  // a destroy waits for the end of the frame
  }
}

constexpr float kFellOneSecond = 0.25f - 0.5f * 9.81f;
// A destroyed collider goes one frame late, leaving 59 frames of fall: -4.49 instead of -4.66. The
// gap of 0.16 is larger than the test's tolerance of 0.05, so one constant can't serve both.
constexpr float kFellOneFrameLess = 0.25f - 0.5f * 9.81f * (59.0f / 60.0f) * (59.0f / 60.0f);

// Resting heights are the platform's top plus half the crate: the lowered platform gives -1.5 +
// 0.5 + 0.25 = -0.75, and a crate grown to 1, by size or by scale, gives 0.5.
INSTANTIATE_TEST_SUITE_P(
    Changes, RuntimeChange,
    ::testing::Values(
        ChangeCase{"BecomesTrigger", [](GameObject* c, GameObject*) { c->GetComponent<Collider>()->SetIsTrigger(true); },
                   kFellOneSecond, "TriggerEnter"},
        ChangeCase{"Disabled", [](GameObject* c, GameObject*) { c->GetComponent<Collider>()->SetEnabled(false); },
                   kFellOneSecond, ""},
        ChangeCase{"ColliderDestroyed", [](GameObject* c, GameObject*) { Object::Destroy(c->GetComponent<Collider>()); },
                   kFellOneFrameLess, ""},
        ChangeCase{"LayerTheMatrixIgnores", [](GameObject* c, GameObject*) { c->layer = LayerMask::NameToLayer("Obstacle Transparent"); },
                   kFellOneSecond, ""},
        ChangeCase{"StaticColliderMoved", [](GameObject*, GameObject* p) { p->transform()->SetPosition({0, -1.5f, 0}); },
                   -0.75f, "CollisionEnter"},
        ChangeCase{"BodyDestroyedLeavesAStaticCollider",
                   [](GameObject* c, GameObject* p) {
                     Object::Destroy(c->GetComponent<Rigidbody>());
                     // With the platform gone, only the lack of a body keeps the crate at 0.25;
                     // otherwise the platform could be what holds it up.
                     p->SetActive(false);
                   },
                   0.25f, ""},
        ChangeCase{"GrowsBySize", [](GameObject* c, GameObject*) { c->GetComponent<BoxCollider>()->SetSize({1, 1, 1}); },
                   0.5f, ""},
        ChangeCase{"GrowsByScale", [](GameObject* c, GameObject*) { c->transform()->SetLocalScale({2, 2, 2}); },
                   0.5f, ""},
        ChangeCase{"PlatformGrowsWithItsParent",
                   [](GameObject*, GameObject* p) {
                     GameObject* holder = GameObject::Create("Holder");
                     // Placed at the platform's centre, so scaling the holder stretches the
                     // platform about its own middle: 3 high around -0.5 reaches from -2 to 1, and
                     // the crate rests at 1.25.
                     holder->transform()->SetPosition({0, -0.5f, 0});
                     p->transform()->SetParent(holder->transform(), true);
                     World::Frame(1.0 / 60.0);  // a step under the holder before it grows
                     holder->transform()->SetLocalScale({1, 3, 1});  // its top rises to 1
                   },
                   1.25f, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DebugLinesOutlineCollidersAndCasts) {
  LoadScene(R"({"name": "Box", "components": [{"type": "BoxCollider"}]})");
  int lines = 0;
  Physics::SetDebugLineSink([&](const Vector3&, const Vector3&, const Color&) { ++lines; }, true);
  Physics::DrawColliders();
  EXPECT_GE(lines, 12);  // a box has twelve edges
  lines = 0;
  Physics::Raycast({0, 5, 0}, {0, -1, 0});
  EXPECT_GE(lines, 1);
  // The sink refers to the local count, so it has to be removed before the test returns.
  Physics::SetDebugLineSink({}, false);
  lines = 0;
  Physics::DrawColliders();
  EXPECT_EQ(lines, 0);
}

}  // namespace
