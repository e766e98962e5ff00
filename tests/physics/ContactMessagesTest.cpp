// Contact and trigger messages through the components, on real Bullet.
#include <gtest/gtest.h>

#include "physics/Physics.h"
#include "physics/PhysicsFixture.h"

namespace {

// The box is 1 high and centred at y = -0.5, so its top surface is at y = 0. This is one entry of
// the object list; tests append theirs after a comma.
constexpr const char* kGround = R"({"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "ContactProbe"}]})";

using ContactMessages = PhysicsTest;

TEST_F(ContactMessages, FallingBodyLandsWithOneCollisionEnter) {
  LoadScene(std::string(kGround) + R"(,
    {"name": "Ball", "position": [0, 2, 0], "components": [
      {"type": "Rigidbody", "mass": 2}, {"type": "SphereCollider", "radius": 0.5},
      {"type": "ContactProbe"}]})");
  // The 1.5 m drop takes about 0.55 s, or 33 frames at 60 per second, which leaves most of the run
  // for resting contact.
  Frames(120);

  auto* ball = Get<ContactProbe>("Ball");
  auto* ground = Get<ContactProbe>("Ground");
  // Fatal on failure, because log[0] is read further down and needs an entry.
  ASSERT_EQ(ball->Count("CollisionEnter"), 1);
  EXPECT_EQ(ground->Count("CollisionEnter", "Ball"), 1);
  EXPECT_EQ(ball->Count("CollisionExit"), 0);
  EXPECT_GT(ball->Count("CollisionStay"), 30);  // resting on it ever since
  // At rest the centre is one radius above the ground, within the solver's small penetration or
  // gap.
  EXPECT_NEAR(Find("Ball")->transform()->position().y, 0.5f, 0.02f);

  const Collision& hit = ball->log[0].collision;
  EXPECT_EQ(hit.gameObject, Find("Ground"));
  EXPECT_EQ(hit.collider, Find("Ground")->GetComponent<Collider>());
  // The ground has no Rigidbody, so there is none to report even though its collider and object
  // are filled in.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, Find("Ground")->transform());
  // Dropped 1.5 m: about 5.4 m/s, the ground's velocity minus the ball's points up.
  EXPECT_NEAR(hit.relativeVelocity.y, 5.4f, 0.3f);
  // GetContact(0) needs at least one point, so an empty list ends the test here.
  ASSERT_GT(hit.contactCount(), 0);
  // The normal points from the other object towards the receiver: up for the ball, down for the
  // ground below.
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);

  // The ground sees the same touch from its side.
  const Collision& seen = ground->log[0].collision;
  EXPECT_EQ(seen.rigidbody, Find("Ball")->GetComponent<Rigidbody>());
  // Relative velocity is the other object's minus the receiver's, so the two sides see opposite
  // signs.
  EXPECT_NEAR(seen.relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);
  EXPECT_NEAR(seen.GetContact(0).normal.y, -1.0f, 1e-3f);
}

// One layer setup, and whether trigger messages are expected under it. The name becomes the test's
// suffix.
struct TriggerCase {
  const char* name;
  const char* settings;  // content/config/physics.json
  bool messages;
};

class TriggerPass : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerPass, EntersOnceAndStaysWhileInside) {
  // Written before the scene is loaded, so the settings are in place before any body exists.
  Write("config/physics.json", GetParam().settings);
  LoadScene(R"({"name": "Zone", "layer": "Default", "position": [0, 2, 0],
      "components": [{"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}, {"type": "ContactProbe"}]},
    {"name": "Crate", "layer": "Obstacle Transparent", "position": [0, 5, 0], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}, {"type": "ContactProbe"}]})");
  // In 1.5 s the crate falls about 11 m, from y = 5 to roughly -6; the scene has no ground to stop
  // it.
  Frames(90);  // falls through the zone and on below it

  auto* crate = Get<ContactProbe>("Crate");
  auto* zone = Get<ContactProbe>("Zone");
  // Checked in all cases: it proves that the crate really passed the zone, so an empty log means
  // filtering and not a miss.
  EXPECT_LT(Find("Crate")->transform()->position().y, 0.0f);
  if (!GetParam().messages) {
    EXPECT_TRUE(crate->log.empty());
    EXPECT_TRUE(zone->log.empty());
    return;
  }
  EXPECT_EQ(crate->Count("TriggerEnter", "Zone"), 1);
  EXPECT_EQ(zone->Count("TriggerEnter", "Crate"), 1);
  EXPECT_EQ(crate->Count("TriggerExit", "Zone"), 1);
  // A trigger does not block, so the same overlap must not be reported as a collision as well.
  EXPECT_EQ(crate->Count("CollisionEnter"), 0);
  // The boxes overlap while the crate's centre falls from 2.7 to 1.3, about 0.18 s, which leaves
  // room for several steps.
  EXPECT_GE(crate->Count("TriggerStay", "Zone"), 2);
  // Stays come between enter and exit, while the 0.4 box overlaps the zone (y 1.5..2.5).
  bool entered = false, exited = false;
  for (const auto& m : crate->log) {
    if (m.kind == "TriggerEnter") entered = true;
    if (m.kind == "TriggerExit") exited = true;
    if (m.kind != "TriggerStay") continue;
    // A stay logged before the enter or after the exit fails here.
    EXPECT_TRUE(entered && !exited);
    // Zone edge, minus half the crate, minus slack. The 0.15 is about one frame of travel at the
    // crate's speed of roughly 8.5 m/s.
    EXPECT_GT(m.position.y, 1.5f - 0.2f - 0.15f);
    EXPECT_LT(m.position.y, 2.5f + 0.2f + 0.15f);
  }
}

// Forbidden lists just Ground for the crate's layer, which shuts out the zone on Default.
// ChecksTriggers shows that the setting for queries has no influence on messages.
INSTANTIATE_TEST_SUITE_P(
    Matrix, TriggerPass,
    ::testing::Values(TriggerCase{"Allowed", "{}", true},
                      TriggerCase{"Forbidden", R"({"layerCollisions": {"Obstacle Transparent": ["Ground"]}})", false},
                      TriggerCase{"ChecksTriggers", R"({"queriesHitTriggers": false})", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A kinematic body and a static collider are both immovable for the solver, so their touch is not
// reported; a dynamic partner makes the pair count.
TEST_F(ContactMessages, KinematicTouchesStaticSilentlyButPushesDynamic) {
  LoadScene(std::string(kGround) + R"(,
    {"name": "Pusher", "position": [-3, 0.5, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}, {"type": "ContactProbe"}]},
    {"name": "Crate", "position": [0, 0.5, 0], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "ContactProbe"}]})");
  Frames(30);  // the crate settles on the ground
  Transform* pusher = Find("Pusher")->transform();
  // 90 moves of 1/30 m cover 3 m, from x = -3 to 0.
  for (int i = 0; i < 90; ++i) {  // slides along the ground into the crate, 2 m/s
    pusher->SetPosition(pusher->position() + Vector3(2.0f / 60.0f, 0, 0));
    // Stepping after each small move lets the physics see the pusher approach; one big jump would
    // place it inside the crate.
    Frames(1);
  }
  auto* probe = Get<ContactProbe>("Pusher");
  EXPECT_EQ(probe->Count("CollisionEnter", "Ground"), 0);
  EXPECT_EQ(Get<ContactProbe>("Ground")->Count("CollisionEnter", "Pusher"), 0);
  EXPECT_EQ(probe->Count("CollisionEnter", "Crate"), 1);
  EXPECT_EQ(Get<ContactProbe>("Crate")->Count("CollisionEnter", "Pusher"), 1);
  // Pushed ahead of the pusher, which ended at x = 0.
  EXPECT_GT(Find("Crate")->transform()->position().x, 0.9f);
}

TEST_F(ContactMessages, ChildTriggerOfMovingKinematicBodyEnters) {
  LoadScene(R"({"name": "Post", "position": [3, 0, 0], "components": [
      {"type": "BoxCollider", "size": [0.5, 2, 0.5]}, {"type": "ContactProbe"}]},
    {"name": "Sled", "position": [0, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "ContactProbe"}],
      "children": [{"name": "Sensor", "position": [0.5, 0, 0], "components": [
        {"type": "SphereCollider", "radius": 0.3, "isTrigger": true}, {"type": "ContactProbe"}]}]})");
  Transform* sled = Find("Sled")->transform();
  // The sensor's centre travels from 0.5 to 6.5. It overlaps the post between 2.45 and 3.55, about
  // 11 frames, so it both enters and leaves during the loop.
  for (int i = 0; i < 60; ++i) {  // the sensor sweeps past the post
    sled->SetPosition(sled->position() + Vector3(0.1f, 0, 0));
    Frames(1);
  }
  // The message arrives at the object holding the trigger collider and, below, at the parent
  // holding the body. The post is told about the sensor, not the sled.
  EXPECT_EQ(Get<ContactProbe>("Sensor")->Count("TriggerEnter", "Post"), 1);
  EXPECT_EQ(Get<ContactProbe>("Sled")->Count("TriggerEnter", "Post"), 1);  // the body's object too
  EXPECT_EQ(Get<ContactProbe>("Post")->Count("TriggerEnter", "Sensor"), 1);
  EXPECT_EQ(Get<ContactProbe>("Sensor")->Count("TriggerExit", "Post"), 1);
  // The collider finds its body on the parent object.
  EXPECT_EQ(Get<Collider>("Sensor")->attachedRigidbody(), Get<Rigidbody>("Sled"));
}

// A handler that destroys what it touches, and a pair that separates and touches again.
class Breaker : public Component {
 public:
  int enters = 0;
  // Runs while messages are being delivered, so the sender has to cope with the other object being
  // gone or inactive when this returns. Objects with other names are just counted.
  void OnTriggerEnter(Collider* other) override {
    ++enters;
    GameObject* go = other->gameObject();
    if (go->name == "Glass")
      Object::DestroyImmediate(go);
    else if (go->name == "Lamp")
      go->SetActive(false);
  }
};

TEST_F(ContactMessages, HandlersMayDestroyAndPairsEnterAgain) {
  // Zone has no Rigidbody; the kinematic bodies of the others are enough for trigger messages. All
  // three start inside its radius of 1.
  LoadScene(R"({"name": "Zone", "components": [{"type": "SphereCollider", "radius": 1, "isTrigger": true}]},
    {"name": "Glass", "position": [0.5, 0, 0], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.2}]},
    {"name": "Lamp", "position": [-0.5, 0, 0], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.2}]},
    {"name": "Bob", "position": [0, 0.5, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.2}, {"type": "ContactProbe"}]})");
  // Added before the first frame so that it receives the first enters.
  auto* breaker = Find("Zone")->AddComponent<Breaker>();
  // Held from before the handler runs, so the test can still reach the lamp after it is
  // deactivated.
  Ref<GameObject> lamp = Find("Lamp");
  Frames(2);
  // Losing Glass or Lamp midway must not drop the messages of the remaining pairs.
  EXPECT_EQ(breaker->enters, 3);  // Glass, Lamp and Bob, in one step
  EXPECT_EQ(Find("Glass"), nullptr);
  ASSERT_TRUE(lamp);
  EXPECT_FALSE(lamp->activeSelf());

  Transform* bob = Find("Bob")->transform();
  // At a distance of 5 Bob is far outside the combined radius of 1.2, so the pair ends and the
  // return counts as a new touch.
  bob->SetPosition({0, 5, 0});
  Frames(2);
  bob->SetPosition({0, 0.5f, 0});
  Frames(2);
  EXPECT_EQ(Get<ContactProbe>("Bob")->Count("TriggerEnter", "Zone"), 2);
  EXPECT_EQ(Get<ContactProbe>("Bob")->Count("TriggerExit", "Zone"), 1);
  // Bob's return adds one to the three. Glass is destroyed and Lamp inactive, so neither enters
  // again.
  EXPECT_EQ(breaker->enters, 4);
}

}  // namespace
