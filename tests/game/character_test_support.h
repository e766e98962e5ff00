#pragma once
// The boy on small fixtures: the shipped boy, door and rope templates with their materials and
// the layer config copied into the scratch content folder, a small game scene (GameManager with
// the cutter and the rope container, LevelManager with the cut-rope template, the analytics
// tracker), a ground box, ropes hung straight down and the boy tied to their end points.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/Loader.h"
#include "events_test_support.h"
#include "game/managers/GameManager.h"
#include "game/managers/LevelManager.h"
#include "game/player/Character.h"
#include "game/player/CharacterMovement.h"
#include "game/rope/TQRopeLineRenderer.h"
#include "physics/BoxCollider.h"
#include "physics/HingeJoint.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

class CharacterTest : public EventsLogTest {
 protected:
  // Where the rope's end point ties into the boy, in his own space (above his head, clear of his
  // body's collider).
  static constexpr float kAnchorHeight = 1.6f;

  void SetUp() override {
    EventsLogTest::SetUp();
    Input::Reset();
    namespace fs = std::filesystem;
    const fs::path shipped = HW_DEFAULT_CONTENT_DIR;
    for (const char* name : {"rope_segment", "rope_end_point", "rope_line", "cut_rope", "cutter_trail", "boy",
                             "boy_skin", "door"})
      Copy(shipped / "templates" / (std::string(name) + ".json"), "templates/" + std::string(name) + ".json");
    for (const auto& entry : fs::directory_iterator(shipped / "materials")) {
      const std::string file = entry.path().filename().string();
      if (file.rfind("boy_", 0) == 0 || file.rfind("door_", 0) == 0) Copy(entry.path(), "materials/" + file);
    }
    for (const auto& entry : fs::directory_iterator(shipped / "config"))
      Copy(entry.path(), "config/" + entry.path().filename().string());
    Runner::LoadConfig();
  }
  void TearDown() override {
    Debug::ResetSink();
    Input::SetBackend(nullptr);
    ScriptedInput::worldToScreen = nullptr;
    Input::Reset();
    EventsLogTest::TearDown();
    Layers::ResetToDefaults();
  }

  void Copy(const std::filesystem::path& from, const std::string& rel) {
    std::ifstream in(from);
    ASSERT_TRUE(in) << from;
    std::stringstream text;
    text << in.rdbuf();
    Write(rel, text.str());
  }

  // The game scene; `levels` lists level templates, `extraObjects` more scene objects.
  void WriteGame(std::string levels = "", const std::string& extraObjects = "") {
    if (levels.empty()) {
      Write("levels/empty.json", R"({"name": "Empty"})");
      levels = R"({"template": "levels/empty"})";
    }
    Write("scenes/game.json", R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager",
        "cutter": {"ref": "Cutter", "component": "TQCutter"}, "ropesConatinerTrans": {"ref": "Ropes"}}]},
      {"name": "Cutter", "components": [{"type": "TQCutter", "ropeLayer": ["Rope"],
        "trailPrefab": {"template": "cutter_trail"}}]},
      {"name": "Ropes"},
      {"name": "Level"},
      {"name": "LevelManager", "components": [{"type": "LevelManager", "levels": [)" + levels +
                                  R"(], "levelTrans": {"ref": "Level"}, "ropeCutPrefab": {"template": "cut_rope"}}]},
      {"name": "EventsTracker", "components": [{"type": "EventsTracker"}]})" +
                                  extraObjects + "]}");
  }
  void LoadGame(const std::string& extraObjects = "") {
    WriteGame("", extraObjects);
    SceneManager::LoadSceneNow("game");
  }

  // A static box whose top face is at `top`, tagged and layered "Ground".
  static GameObject* MakeGround(float top = 0.0f, float halfWidth = 6.0f) {
    GameObject* go = GameObject::Create("Ground");
    go->tag = "Ground";
    go->layer = LayerMask::NameToLayer("Ground");
    go->transform()->SetPosition({0, top - 0.5f, 0});
    go->AddComponent<BoxCollider>()->SetSize({2 * halfWidth, 1, 10});
    return go;
  }

  // A rope from the shipped template hanging straight down from `start`, built at once; its end
  // point lies `length` x `distance` below the start.
  static TQRope::TQRopeLineRenderer* MakeRope(Vector3 start, float length = 10, float distance = 0.12f) {
    GameObject* go = Object::Instantiate(Templates::Get("rope_line"), start, Quaternion::identity);
    auto* rope = go->GetComponent<TQRope::TQRopeLineRenderer>();
    rope->startPoint->SetPosition(start);
    rope->endPoint->SetPosition(start + Vector3::down * (length * distance));
    rope->length = length;
    rope->distance = distance;
    rope->intializePieces = false;
    rope->InitializeRope();
    return rope;
  }

  // The shipped boy at `position`, tied to the end point of every rope given (his anchor is
  // placed on the first rope's end point when `position` is not given).
  static Character* MakeBoy(Vector3 position, const std::vector<TQRope::TQRopeLineRenderer*>& ropes = {}) {
    GameObject* go = Object::Instantiate(Templates::Get("boy"), position, Quaternion::identity);
    auto* boy = go->GetComponent<Character>();
    for (auto* rope : ropes) {
      auto* joint = go->AddComponent<HingeJoint>();
      joint->SetAnchor({0, kAnchorHeight, 0});
      joint->SetAxis(Vector3::forward);
      joint->SetConnectedBody(rope->endPoint->GetComponent<Rigidbody>());
      boy->connectedRopes.push_back(rope);
    }
    return boy;
  }
  static Character* MakeHangingBoy(const std::vector<TQRope::TQRopeLineRenderer*>& ropes) {
    return MakeBoy(ropes.front()->endPoint->position() - Vector3::up * kAnchorHeight, ropes);
  }

  // Every engine log line while `fn` runs.
  template <class F>
  static std::vector<std::string> Logged(F&& fn) {
    std::vector<std::string> lines;
    Debug::SetSink([&](LogType, const std::string& line) { lines.push_back(line); }, true);
    fn();
    Debug::ResetSink();
    return lines;
  }
  static int Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
};
