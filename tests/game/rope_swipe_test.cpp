// A scripted swipe across a hanging rope in a small level: the rope is cut where the swipe
// crosses it, and the lower part falls with the weight tied to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/LineRenderer.h"
#include "rope_test_support.h"

using TQRope::TQRopeLineRenderer;

namespace {

class RopeSwipeTest : public RopeTest {};

TEST_F(RopeSwipeTest, SwipeCutsTheRopeAndTheLowerPartFalls) {
  // Rope from (0, 3, 0), 15 segments 0.12 apart: its end point settles at y 1.2, the weight 0.3 below.
  Write("levels/swipe.json", R"({"name": "SwipeLevel", "children": [
    {"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -3, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 4]}]},
    {"template": "rope_line", "name": "Rope", "position": [0, 3, 0],
     "override": {".": {"TQRopeLineRenderer": {"length": 15}}, "EndPoint": {"position": [0, -1.8, 0]}}},
    {"name": "Weight", "position": [0, 0.9, 0], "components": [
      {"type": "Rigidbody", "mass": 1},
      {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
      {"type": "ConfigurableJoint", "connectedBody": {"ref": "Rope/EndPoint", "component": "Rigidbody"},
       "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}]}]})");
  LoadGame("", R"({"template": "levels/swipe"})");
  Frames(1);
  GameManager::Instance->StartGame();
  Frames(60);  // let it settle

  GameObject* level = LevelManager::Instance->currLevel;
  ASSERT_NE(level, nullptr);
  auto* rope = level->transform()->Find("Rope")->GetComponent<TQRopeLineRenderer>();
  Transform* weight = level->transform()->Find("Weight");
  ASSERT_EQ(rope->pieces.size(), 15u);
  Ref<Transform> oldEnd = rope->endPoint;
  const float weightY = weight->position().y;
  EXPECT_NEAR(weightY, 0.9f, 0.15f) << "the weight hangs from the rope";

  ScriptedInput::worldToScreen = [](const Vector3& w) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(w);
    return Vector2(s.x, s.y);
  };
  Input::SetBackend(ScriptedInput::FromText(
      R"({"events": [{"t": 0.05, "type": "swipe", "from": [-1, 2.1, 0], "to": [1, 2.1, 0], "duration": 0.2}]})",
      "swipe.json"));
  Frames(30);

  ASSERT_EQ(GameManager::Instance->ropes.size(), 1u) << "one cut where the swipe crossed";
  TQRopeLineRenderer* part = GameManager::Instance->ropes.front();
  ASSERT_TRUE(part);
  const size_t upper = rope->pieces.size();
  EXPECT_GE(upper, 6u);
  EXPECT_LE(upper, 9u);
  EXPECT_EQ(upper + part->pieces.size(), 15u);
  EXPECT_EQ(part->endPoint, oldEnd);
  EXPECT_TRUE(Cutter().firstCut);
  EXPECT_FALSE(Cutter().currentTrail) << "the trail goes after the swipe";

  Frames(60);
  EXPECT_LT(weight->position().y, weightY - 2.0f) << "the weight falls with the cut-off part";
  EXPECT_NEAR(Vector3::Distance(weight->position(), oldEnd->position()), 0.3f, 0.1f) << "still tied to it";
  for (auto& piece : part->pieces) EXPECT_LT(piece->position().y, 0.5f);
  // The upper part still hangs from its start point.
  for (auto& piece : rope->pieces) EXPECT_GT(piece->position().y, 1.5f);
  EXPECT_EQ(rope->m_LineRenderer->positionCount(), static_cast<int>(upper) + 2);
  EXPECT_EQ(part->m_LineRenderer->positionCount(), static_cast<int>(part->pieces.size()) + 2);
}

// A rope hanging plumb, cut by a swipe: the cut-off part must land limp and lie on the ground,
// not fall perfectly straight and stand on its end like a pole.
TEST_F(RopeSwipeTest, PlumbRopeCutBySwipeLiesDownWhereItLands) {
  Write("levels/plumb.json", R"({"name": "PlumbLevel", "children": [
    {"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -3, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 4]}]},
    {"template": "rope_line", "name": "Rope", "position": [0, 3, 0],
     "override": {".": {"TQRopeLineRenderer": {"length": 20}}, "EndPoint": {"position": [0, -2.4, 0]}}}]})");
  LoadGame("", R"({"template": "levels/plumb"})");
  Frames(1);
  GameManager::Instance->StartGame();
  Frames(60);
  ScriptedInput::worldToScreen = [](const Vector3& w) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(w);
    return Vector2(s.x, s.y);
  };
  Input::SetBackend(ScriptedInput::FromText(
      R"({"events": [{"t": 0.05, "type": "swipe", "from": [-1, 2.3, 0], "to": [1, 2.3, 0], "duration": 0.1}]})",
      "swipe.json"));
  Frames(30);
  ASSERT_EQ(GameManager::Instance->ropes.size(), 1u);
  TQRopeLineRenderer* part = GameManager::Instance->ropes.front();
  ASSERT_TRUE(part);
  ASSERT_GE(part->pieces.size(), 12u);
  const float length = static_cast<float>(part->pieces.size()) * part->distance;

  Frames(150);  // it lands a second after the cut
  float low = 1e9f, high = -1e9f;
  for (auto& piece : part->pieces) {
    low = std::min(low, piece->position().y);
    high = std::max(high, piece->position().y);
  }
  EXPECT_LT(high, -1.5f) << "it has come down";
  EXPECT_LT(high - low, 0.3f * length) << "it stands " << high - low << " of its " << length << " high";
}

}  // namespace
