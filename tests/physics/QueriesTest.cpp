// Ray casts and sweeps against layer masks on a small scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics/Physics.h"
#include "engine/core/Layers.h"
#include "physics/PhysicsFixture.h"
#include "physics/SphereCollider.h"

namespace {

// Along +x from the origin: a rope segment (own body) at 2, a trigger at 4, a wall at 6, and
// the ground below everything.
constexpr const char* kScene = R"(
  {"name": "Ground", "layer": "Ground", "position": [0, -1, 0],
   "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Segment", "layer": "Rope", "position": [2, 0, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true}],
   "children": [{"name": "SegmentShape", "layer": "Rope",
     "components": [{"type": "SphereCollider", "radius": 0.25}]}]},
  {"name": "Sensor", "position": [4, 0, 0],
   "components": [{"type": "BoxCollider", "size": [0.5, 2, 2], "isTrigger": true}]},
  {"name": "Wall", "position": [6, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 4]}]})";

// Loads the shared scene after the base setup, because the scene refers to the layers Ground and
// Rope by name and those names are assigned there.
class Queries : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    LoadScene(kScene);
  }
  static int Mask(std::initializer_list<std::string_view> names) { return LayerMask::GetMask(names); }
};

// One ray along +x from the origin. With an empty expected name the distance is not checked.
struct RayCase {
  const char* name;
  int mask;
  QueryTriggerInteraction triggers;
  bool globalTriggers;
  const char* expected;  // collider object, "" for no hit
  float distance;
};

class RaycastCase : public Queries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCase, FirstHitAlongTheRay) {
  const RayCase& c = GetParam();
  // Set again for each case, since UseGlobal follows this switch while Ignore and Collide override
  // it.
  Physics::queriesHitTriggers = c.globalTriggers;
  RaycastHit hit;
  const bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Mathf::Infinity, c.mask, c.triggers);
  // A hit is due exactly when the expected name has at least one character.
  ASSERT_EQ(found, c.expected[0] != 0);
  if (!found) return;
  EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  // The ray starts at the origin with a unit direction along x, so the hit's x equals the
  // distance, and the surface normal points back at -1.
  EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

// Distances are to the near faces: the segment at 2 - 0.25 = 1.75, the sensor at 4 - 0.25 = 3.75,
// the wall at 6 - 0.5 = 5.5. Mask 1 selects layer 0, where objects that name no layer sit.
// GroundOnly misses because the ray runs level at y = 0, above the ground's top at -0.5.
INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastCase,
    ::testing::Values(
        RayCase{"Everything", Physics::AllLayers, QueryTriggerInteraction::UseGlobal, true, "SegmentShape", 1.75f},
        RayCase{"RopeOnly", 1 << 10, QueryTriggerInteraction::UseGlobal, true, "SegmentShape", 1.75f},
        RayCase{"DefaultHitsTrigger", 1, QueryTriggerInteraction::UseGlobal, true, "Sensor", 3.75f},
        RayCase{"GlobalSwitchOff", 1, QueryTriggerInteraction::UseGlobal, false, "Wall", 5.5f},
        RayCase{"IgnoreTriggers", 1, QueryTriggerInteraction::Ignore, true, "Wall", 5.5f},
        RayCase{"CollideOverridesSwitch", 1, QueryTriggerInteraction::Collide, false, "Sensor", 3.75f},
        RayCase{"GroundOnly", 1 << 8, QueryTriggerInteraction::UseGlobal, true, "", 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, HitsReportTheBodysTransformAndReachAnyDistance) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  // The collider sits on the child SegmentShape, but the rigidbody is on its parent, so the hit
  // must lead to the parent.
  EXPECT_EQ(hit.rigidbody, Get<Rigidbody>("Segment"));
  EXPECT_EQ(hit.transform, Find("Segment")->transform());  // the body's, not the child's

  // Straight down from high above, unlimited: exact distance to the ground's top (y = -0.5).
  ASSERT_TRUE(Physics::Raycast({10, 1000, 10}, {0, -1, 0}, hit, Mathf::Infinity, Mask({"Ground"})));
  // From 1000 down to -0.5 is 1000.5; the tolerance is wider than elsewhere because of the long
  // distance.
  EXPECT_NEAR(hit.distance, 1000.5f, 1e-2f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 1.5f));  // too short for the segment

  // Checks the order as well as the count: hits are expected nearest first, with the trigger among
  // them.
  const auto all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->gameObject()->name, "SegmentShape");
  EXPECT_EQ(all[1].collider->gameObject()->name, "Sensor");
  EXPECT_EQ(all[2].collider->gameObject()->name, "Wall");
  EXPECT_NEAR(all[2].distance, 5.5f, 1e-3f);
}

TEST_F(Queries, BoxCastFindsTheFirstShapeOfTheMask) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::BoxCast({2, 5, 0}, {0.1f, 0.1f, 0.1f}, {0, -1, 0}, hit, Quaternion::identity,
                               200.0f, Mask({"Rope"})));
  EXPECT_EQ(hit.collider->gameObject()->name, "SegmentShape");
  // The extents are halves, so the box's lower face starts 0.1 below its centre, and the sphere's
  // top is at 0.25: 5 - 0.25 - 0.1 = 4.65.
  EXPECT_NEAR(hit.distance, 5.0f - 0.25f - 0.1f, 2e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-2f);

  ASSERT_TRUE(Physics::BoxCast({2, 5, 0}, {0.1f, 0.1f, 0.1f}, {0, -1, 0}, hit, Quaternion::identity,
                               Mathf::Infinity, Mask({"Ground"})));
  EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
  // The segment still lies in the path, but the mask leaves it out, so the sweep goes on to the
  // ground's top: 5 + 0.5 - 0.1 = 5.4.
  EXPECT_NEAR(hit.distance, 5.0f + 0.5f - 0.1f, 2e-3f);

  // A box turned 45 degrees reaches further along its diagonal.
  ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, hit,
                               Quaternion::Euler(0, 45, 0), 200.0f, Mask({"Default"}),
                               QueryTriggerInteraction::Ignore));
  // Half the diagonal of a unit square is 0.7071, so the leading edge meets the wall's face after
  // 5.5 - 0.7071 = 4.793. The sensor shares the Default layer and stands in front, which is why
  // triggers are ignored here.
  EXPECT_NEAR(hit.distance, 5.5f - 0.7071f, 5e-3f);
  // This overload takes no hit argument. The sweep goes up from y = 5, above every shape in the
  // scene.
  EXPECT_FALSE(Physics::BoxCast({2, 5, 0}, {0.1f, 0.1f, 0.1f}, {0, 1, 0}, Quaternion::identity,
                                200.0f, Physics::AllLayers));
}

TEST_F(Queries, SphereCastAllReportsStartOverlapsAtZero) {
  // Starts inside the segment, sweeps through the sensor into the wall.
  const auto hits = Physics::SphereCastAll({2, 0, 0}, 0.5f, {1, 0, 0}, Mathf::Infinity,
                                           Mask({"Rope", "Default"}));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject()->name, "SegmentShape");
  // A shape overlapped at the start has no real contact point: distance and point are zero, and
  // the normal is the reverse of the sweep direction.
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].point, Vector3::zero);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-6f);
  EXPECT_EQ(hits[1].collider->gameObject()->name, "Sensor");
  // The sphere's front starts at 2 + 0.5 = 2.5 and the sensor's face is at 3.75, so it travels
  // 1.25; the wall's face at 5.5 gives 3.
  EXPECT_NEAR(hits[1].distance, 4.0f - 0.25f - 0.5f - 2.0f, 2e-3f);
  EXPECT_EQ(hits[2].collider->gameObject()->name, "Wall");
  EXPECT_NEAR(hits[2].distance, 6.0f - 0.5f - 0.5f - 2.0f, 2e-3f);

  // The mask leaves the wall and the sensor out; triggers can be skipped.
  EXPECT_EQ(Physics::SphereCastAll({2, 0, 0}, 0.5f, {1, 0, 0}, Mathf::Infinity, Mask({"Rope"})).size(), 1u);
  EXPECT_EQ(Physics::SphereCastAll({2, 0, 0}, 0.5f, {1, 0, 0}, Mathf::Infinity, Mask({"Rope", "Default"}),
                                   QueryTriggerInteraction::Ignore).size(), 2u);
  // The closest-hit sweep ignores what it starts in.
  RaycastHit hit;
  // With radius 0.4 the sphere again starts inside the segment, and its front is at 2.4, so the
  // sensor is 1.35 away.
  ASSERT_TRUE(Physics::SphereCast({2, 0, 0}, 0.4f, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Sensor");
  EXPECT_NEAR(hit.distance, 3.75f - 2.4f, 2e-3f);
}

TEST_F(Queries, OverlapSphereAndCollidersAddedSinceTheLastStep) {
  // Sorted, so the comparison does not depend on the order in which overlaps are returned.
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name);
    std::sort(out.begin(), out.end());
    return out;
  };
  // The segment's surface and the sensor's face are both 0.75 from the centre and the ground's top
  // is 0.5 below, all within 1.1. The wall is 2.5 away.
  EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 0}, 1.1f)),
            (std::vector<std::string>{"Ground", "SegmentShape", "Sensor"}));
  EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 0}, 1.1f, Mask({"Rope"}))), (std::vector<std::string>{"SegmentShape"}));

  // Seen at once, before any step runs.
  GameObject* late = GameObject::Create("Late");
  late->transform()->SetPosition({3, 0, 3});
  late->AddComponent<SphereCollider>();
  RaycastHit hit;
  // At x = 3 the ray along +z passes beside the sensor, which begins at 3.75, so only the new
  // collider can be hit.
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject(), late);
}

}  // namespace
