// Collider shapes at their sizes (scale included) and physic materials from data.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics/PhysicsFixture.h"

namespace {

// Ends in a comma because the tests append another object to the same list.
constexpr const char* kFloor = R"({"name": "Floor", "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},)";

// The object text is a run of JSON fields without the outer braces, which the test adds after the
// name and position.
struct ShapeCase {
  const char* name;
  const char* object;  // components (and scale) of the body dropped on the floor
  // Measured at the object's origin, which need not be the centre of the shape.
  float restY;         // where its origin comes to rest
  float tolerance;
};

class Shapes : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, RestAtTheirSize) {
  LoadScene(std::string(kFloor) + R"({"name": "Body", "position": [0, 3, 0], )" + GetParam().object + "}");
  // Falling 3 m takes about 0.8 s, so most of these three seconds are left for settling.
  Frames(180);
  EXPECT_NEAR(Find("Body")->transform()->position().y, GetParam().restY, GetParam().tolerance);
}

// A sphere takes the largest scale, 0.3 * 2 = 0.6, while a box scales by axis, 0.4 * 3 / 2 = 0.6.
// CentredBox is shifted up by half its height, so its origin touches the floor. HullFromMeshFilter
// names no mesh and uses the filter's cube, 0.5 * 0.5 = 0.25. The child sphere hangs 1 below the
// body, giving 1 + 0.2 = 1.2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Shapes,
    ::testing::Values(
        ShapeCase{"Sphere", R"("components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.3}])", 0.3f, 0.01f},
        ShapeCase{"ScaledSphere", R"("scale": [2, 1, 1], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.3}])", 0.6f, 0.01f},
        ShapeCase{"Box", R"("components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [1, 0.4, 1]}])", 0.2f, 0.01f},
        ShapeCase{"ScaledBox", R"("scale": [1, 3, 1], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [1, 0.4, 1]}])", 0.6f, 0.01f},
        ShapeCase{"CentredBox", R"("components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0.5, 0]}])", 0.0f, 0.01f},
        ShapeCase{"LyingCapsule", R"("components": [{"type": "Rigidbody"}, {"type": "CapsuleCollider", "radius": 0.25, "height": 2, "direction": 0}])", 0.25f, 0.01f},
        ShapeCase{"HullOfCube", R"("components": [{"type": "Rigidbody"}, {"type": "MeshCollider", "sharedMesh": "Cube", "convex": true}])", 0.5f, 0.02f},
        ShapeCase{"HullFromMeshFilter", R"("scale": [1, 0.5, 1], "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "Rigidbody"}, {"type": "MeshCollider"}])", 0.25f, 0.02f},
        ShapeCase{"ChildColliderOfTheBody", R"("components": [{"type": "Rigidbody"}],
           "children": [{"name": "Foot", "position": [0, -1, 0], "components": [{"type": "SphereCollider", "radius": 0.2}]}])", 1.2f, 0.01f}),
    [](const auto& info) { return std::string(info.param.name); });

struct MaterialCase {
  const char* name;
  const char* material;  // the ball's "material" field
  float minBounce, maxBounce;  // highest point after the first landing, dropped from 2 m (e^2 h)
};

class Materials : public PhysicsTest, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(Materials, SetHowFarABallBounces) {
  // Must exist before the scene loads, since one case refers to this material by its name.
  Write("physicMaterials/rubber.json", R"({"bounciness": 0.9, "bounceCombine": "Maximum"})");
  LoadScene(std::string(kFloor) + R"({"name": "Ball", "position": [0, 2.25, 0], "components": [
    {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.25, "material": )" + GetParam().material +
            R"(}, {"type": "ContactProbe"}]})");
  Transform* ball = Find("Ball")->transform();
  auto* probe = Get<ContactProbe>("Ball");
  float highest = 0.0f;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    // Heights count only after the first landing, otherwise the 2 m starting height would be the
    // maximum. Subtracting the radius measures from the ball's underside.
    if (probe->Count("CollisionEnter") > 0) highest = std::max(highest, ball->position().y - 0.25f);
  }
  // Without a landing the highest point stays 0, which would satisfy the Default case for the
  // wrong reason.
  ASSERT_GE(probe->Count("CollisionEnter"), 1);
  EXPECT_GE(highest, GetParam().minBounce);
  EXPECT_LE(highest, GetParam().maxBounce);
}

// The rebound is e * e * 2 m. The template's Maximum keeps 0.9 against the floor's 0, giving 1.62;
// averaging with the floor gives 0.45 and so 0.405.
INSTANTIATE_TEST_SUITE_P(
    Data, Materials,
    ::testing::Values(MaterialCase{"Default", "null", 0.0f, 0.02f},
                      MaterialCase{"NamedTemplate", R"("rubber")", 1.45f, 1.75f},      // 0.9
                      MaterialCase{"InlineAveraged", R"({"bounciness": 0.9})", 0.3f, 0.5f}),  // 0.45
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
