#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "math/MathExpect.h"
#include "support/EngineFixture.h"

namespace {

class LineTrailTest : public EngineTest {};

TEST_F(LineTrailTest, LinePointsWidthsAndTextureCoordinates) {
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {3, 0, 0});
  line->SetPosition(2, {3, 1, 0});
  line->SetPosition(7, {9, 9, 9});  // out of range: ignored
  EXPECT_EQ(line->positionCount(), 3);
  ExpectNear(line->GetPosition(1), {3, 0, 0});
  ExpectNear(line->GetPosition(5), Vector3::zero);
  line->startWidth = 0.2f;
  line->endWidth = 0.6f;
  line->widthMultiplier = 0.5f;
  line->startColor = Color::white;
  line->endColor = Color::black;

  struct Case {
    LineTextureMode mode;
    float u[3];
  };
  const Case cases[] = {{LineTextureMode::Stretch, {0, 0.75f, 1}},
                        {LineTextureMode::Tile, {0, 3, 4}},
                        {LineTextureMode::DistributePerSegment, {0, 0.5f, 1}},
                        {LineTextureMode::RepeatPerSegment, {0, 1, 2}}};
  for (const Case& c : cases) {
    line->textureMode = c.mode;
    const auto v = line->BuildVertices();
    ASSERT_EQ(v.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i].u, c.u[i], 1e-5f) << EnumName(c.mode) << " point " << i;
  }
  // Width and colour go from start to end by distance along the line.
  const auto v = line->BuildVertices();
  EXPECT_NEAR(v[0].width, 0.1f, 1e-6f);
  EXPECT_NEAR(v[1].width, 0.1f + 0.2f * 0.75f, 1e-6f);
  EXPECT_NEAR(v[2].width, 0.3f, 1e-6f);
  EXPECT_EQ(v[1].color, Color(0.25f, 0.25f, 0.25f, 1));

  // Local-space points follow the object.
  line->useWorldSpace = false;
  line->transform()->SetPosition({0, 10, 0});
  line->transform()->SetLocalScale({2, 2, 2});
  ExpectNear(line->WorldPositions()[1], {6, 10, 0});
  const Vector3 pts[] = {{1, 1, 1}, {2, 2, 2}};
  line->SetPositions(pts);
  EXPECT_EQ(line->positionCount(), 2);
}

TEST_F(LineTrailTest, TrailPointsAgeOutAfterTheirTime) {
  GameObject* go = GameObject::Create("Hand");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.25f;
  trail->minVertexDistance = 0.1f;
  // Moving one unit per frame records a point every frame.
  for (int i = 0; i < 30; ++i) {
    go->transform()->SetPosition({static_cast<float>(i), 0, 0});
    Frames(1);
  }
  const int moving = trail->positionCount();
  EXPECT_GE(moving, 14);  // 0.25 s at 60 frames per second
  EXPECT_LE(moving, 16);
  for (const TrailPoint& p : trail->points()) EXPECT_LT(Time::time - p.time, trail->time);
  ExpectNear(trail->points().back().position, {29, 0, 0});
  // Newest first, with the width blending from start to end by age.
  trail->startWidth = 1;
  trail->endWidth = 0;
  const auto verts = trail->BuildVertices(Time::time);
  ASSERT_EQ(verts.size(), trail->points().size());
  ExpectNear(verts.front().position, {29, 0, 0});
  EXPECT_NEAR(verts.front().width, 1, 1e-5f);
  EXPECT_LT(verts.back().width, 1);
  for (size_t i = 1; i < verts.size(); ++i) EXPECT_LE(verts[i].width, verts[i - 1].width);

  // Standing still: the old points age out, only the current place remains.
  Frames(30);
  ASSERT_EQ(trail->positionCount(), 1);
  ExpectNear(trail->GetPosition(0), {29, 0, 0});
  // Small moves below minVertexDistance add nothing.
  go->transform()->SetPosition({29.05f, 0, 0});
  Frames(1);
  EXPECT_EQ(trail->positionCount(), 1);

  // Not emitting: everything ages out.
  trail->emitting = false;
  go->transform()->SetPosition({40, 0, 0});
  Frames(30);
  EXPECT_EQ(trail->positionCount(), 0);

  // Clear drops the streak at once (a teleported hand leaves no line back).
  trail->emitting = true;
  Frames(5);
  ASSERT_GT(trail->positionCount(), 0);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  go->transform()->SetPosition({0, 0, 0});
  Frames(1);
  ASSERT_EQ(trail->positionCount(), 1);
  ExpectNear(trail->GetPosition(0), Vector3::zero);
}

TEST_F(LineTrailTest, OnlyEnabledTrailsRecord) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  auto* ta = a->AddComponent<TrailRenderer>();
  auto* tb = b->AddComponent<TrailRenderer>();
  Object::DestroyImmediate(GameObject::Create("C")->AddComponent<TrailRenderer>()->gameObject());
  Frames(1);
  tb->SetEnabled(false);
  for (int i = 1; i <= 5; ++i) {
    a->transform()->SetPosition({static_cast<float>(i), 0, 0});
    b->transform()->SetPosition({static_cast<float>(i), 0, 0});
    Frames(1);
  }
  EXPECT_EQ(ta->positionCount(), 6);
  EXPECT_EQ(tb->positionCount(), 1);
  // Switched on again it starts afresh from where it is.
  tb->SetEnabled(true);
  Frames(1);
  ASSERT_EQ(tb->positionCount(), 1);
  ExpectNear(tb->GetPosition(0), {5, 0, 0});
}

TEST_F(LineTrailTest, AutodestructRemovesASpentTrail) {
  GameObject* go = GameObject::Create("Spark");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.1f;
  trail->autodestruct = true;
  Ref<GameObject> ref = go;
  Frames(3);
  trail->emitting = false;
  Frames(10);
  EXPECT_FALSE(ref);
}

}  // namespace
