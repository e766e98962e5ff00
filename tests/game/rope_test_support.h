#pragma once
// Rope fixtures: the shipped rope templates and layer/physics config copied into the scratch
// content folder, a small game scene (GameManager with the rope container and the cutter,
// LevelManager with the cut-rope template, a main camera 10 units in front of the origin), and
// ropes made from the shipped rope template with their start, end, length and spacing set.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/Loader.h"
#include "game/managers/GameManager.h"
#include "game/managers/LevelManager.h"
#include "game/rope/TQCutter.h"
#include "game/rope/TQRopeLineRenderer.h"
#include "game/rope/TQRopePiece.h"
#include "physics/ConfigurableJoint.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

class RopeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::UseMemory();
    savedDataPath_ = Application::persistentDataPath;
    Input::Reset();
    namespace fs = std::filesystem;
    const fs::path shipped = HW_DEFAULT_CONTENT_DIR;
    for (const char* name : {"rope_segment", "rope_end_point", "rope_line", "cut_rope", "cutter_trail"})
      Copy(shipped / "templates" / (std::string(name) + ".json"), "templates/" + std::string(name) + ".json");
    for (const auto& entry : fs::directory_iterator(shipped / "config"))
      Copy(entry.path(), "config/" + entry.path().filename().string());
    Runner::LoadConfig();
  }
  void TearDown() override {
    Input::SetBackend(nullptr);
    ScriptedInput::worldToScreen = nullptr;
    Input::Reset();
    Physics::gravity = {0.0f, -9.81f, 0.0f};
    EngineTest::TearDown();
    Layers::ResetToDefaults();
    PlayerPrefs::UseMemory();
    Application::persistentDataPath = savedDataPath_;
  }
  std::string savedDataPath_;

  void Copy(const std::filesystem::path& from, const std::string& rel) {
    std::ifstream in(from);
    ASSERT_TRUE(in) << from;
    std::stringstream text;
    text << in.rdbuf();
    Write(rel, text.str());
  }

  // The game objects a cut and a swipe need; `extraObjects` go into the scene's list.
  void LoadGame(const std::string& extraObjects = "", std::string levelsList = "") {
    if (levelsList.empty()) {
      Write("levels/empty.json", R"({"name": "Empty"})");
      levelsList = R"({"template": "levels/empty"})";
    }
    Write("scenes/game.json", R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager",
        "cutter": {"ref": "Cutter", "component": "TQCutter"}, "ropesConatinerTrans": {"ref": "Ropes"}}]},
      {"name": "Cutter", "position": [0, 0, -10], "components": [{"type": "TQCutter", "ropeLayer": ["Rope"],
        "trailPrefab": {"template": "cutter_trail"}}]},
      {"name": "Ropes"},
      {"name": "Level"},
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "LevelManager", "components": [{"type": "LevelManager", "levels": [)" + levelsList +
                                      R"(], "levelTrans": {"ref": "Level"}, "ropeCutPrefab": {"template": "cut_rope"}}]})" +
                                      extraObjects + "]}");
    SceneManager::LoadSceneNow("game");
  }

  // A live rope from the shipped template, built at the next frame (or at once with `build`).
  static TQRope::TQRopeLineRenderer* MakeRope(Vector3 start, Vector3 end, float length, float distance,
                                              bool build = false) {
    GameObject* go = Object::Instantiate(Templates::Get("rope_line"), start, Quaternion::identity);
    auto* rope = go->GetComponent<TQRope::TQRopeLineRenderer>();
    rope->startPoint->SetPosition(start);
    rope->endPoint->SetPosition(end);
    rope->length = length;
    rope->distance = distance;
    if (build) {
      rope->intializePieces = false;
      rope->InitializeRope();
    }
    return rope;
  }

  static TQRope::TQCutter& Cutter() { return *GameManager::Instance->cutter; }
  static Camera& MainCamera() { return *Camera::main(); }
  // The screen point (pixels, z = 0) over a world point.
  static Vector3 ScreenOf(Vector3 world) {
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y, 0.0f};
  }
  static void Press(Vector3 screen) { Input::Queue(InputEvent::PointerDown(0, {screen.x, screen.y})); }
  static void MoveTo(Vector3 screen) { Input::Queue(InputEvent::PointerMove(0, {screen.x, screen.y})); }
  static void Release(Vector3 screen) { Input::Queue(InputEvent::PointerUp(0, {screen.x, screen.y})); }
};
