// The shipped game scene's screens: a new player's way from the splash to level 2 in the real
// binary, the buttons of that way where the script taps them, and every label inside its box at
// the window sizes the game supports.
#include <cstdlib>
#include <fstream>

#include "engine/render/Screen.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UISystem.h"
#include "game/addons/Prefs.h"
#include "ui_test_support.h"

using AddOns::Prefs;

namespace {

const std::string kContent = std::string(HW_TEST_DATA_DIR) + "/../content";
const std::string kNewPlayerInput = std::string(HW_TEST_DATA_DIR) + "/game/ui/fixtures/new_player_input.json";

class GameScreensTest : public UiFlowTest {
 protected:
  void TearDown() override {
    Runner::Stop();
    Screen::width = 540;
    Screen::height = 960;
    TextMeasure::Reset();
    UiFlowTest::TearDown();
  }
  // The shipped scene, as the first load of a run.
  void StartGame() {
    RunOptions run;
    run.contentDir = kContent;
    run.dataDir = (dir_ / "data").string();
    Runner::Start(run);
    Frames(1);
  }
  // Names from the root canvas down to the topmost raycast target under a screen point.
  static std::string HitAt(Vector2 p) {
    Canvas::ForceUpdateCanvases();
    auto hits = UISystem::RaycastAll(p);
    std::string path;
    for (Transform* t = hits.empty() ? nullptr : hits[0]->transform(); t; t = t->parent())
      path = t->gameObject()->name + (path.empty() ? "" : "/") + path;
    return path;
  }
  static Vector2 Tap(const nlohmann::json& e) { return {e["x"].get<float>(), e["y"].get<float>()}; }
};

std::filesystem::path GameBinary() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "src" / "hangwick";
}

TEST_F(GameScreensTest, TheScriptedTapsLandOnTheButtonsOfTheNewPlayersWay) {
  const auto script = nlohmann::json::parse(std::ifstream(kNewPlayerInput))["events"];
  StartGame();
  auto* notice = Object::FindObjectOfType<PrivacyPolicyManager>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(HitAt(Tap(script[0])), "Canvas/PrivacyNotice/Card/Continue");
  notice->AcceptPrivacyPolicy();
  Ui().SplashScreenEnded();
  Frames(90);
  EXPECT_EQ(HitAt(Tap(script[1])), "Canvas/MainMenu/Body/Play");
  Game().StartGame();
  Frames(60);  // the menu has shrunk away and takes no taps
  EXPECT_EQ(HitAt(Tap(script[1])), "");
  Game().LevelCompleted();
  Frames(90);
  EXPECT_EQ(HitAt(Tap(script[3])), "Canvas/LevelComplete/Body/Card/Continue");
}

TEST_F(GameScreensTest, ANewPlayerGoesFromTheSplashThroughLevelOneToLevelTwo) {
  const auto binary = GameBinary();
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "build the hangwick target: " << binary;
  const auto data = dir_ / "player";
  const std::string command = binary.string() + " --headless --scene game --seconds 24 --content-dir " + kContent +
                              " --input " + kNewPlayerInput + " --data-dir " + data.string() + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  ASSERT_TRUE(PlayerPrefs::Open(data.string()));
  EXPECT_EQ(Prefs::UserLev(), 2);
  EXPECT_EQ(Prefs::UserCash(), 20);
  EXPECT_TRUE(PlayerPrefs::HasKey(PrivacyPolicyManager::PrivacyPolicyAcceptedKey));
  PlayerPrefs::UseMemory();

  std::vector<std::string> steps;  // the level and tutorial events, in order
  std::ifstream in(data / "events.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto e = nlohmann::json::parse(line);
    const std::string name = e["name"];
    if (name == "tutorialInProgress")
      steps.push_back(e["params"]["stepName"].get<std::string>() + "@" + std::to_string(e["params"]["level"].get<int>()));
    else if (name == "tutorialStarted" || name == "levelWin" || name == "levelStart")
      steps.push_back(name);
  }
  const std::vector<std::string> expected = {
      "tutorialStarted",          "levelStart@1",           "levelStart", "inProgress@1",
      "levelCompletePanelShown@1", "adInterstitialShown@1", "levelCompletePanelClosed@1",
      "levelWin",                 "levelComplete@1",        "levelStart@2", "levelStart"};
  EXPECT_EQ(steps, expected);
}

// Rough advances of the shipped sans-serif face (bold caps are the widest), so a label that fits
// here fits on screen.
void UseShippedFaceWidths() {
  TextMeasure::Set([](const std::string&, char32_t cp, float size, bool bold) {
    const bool wide = (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') || cp > 127;
    return size * (wide ? (bold ? 0.76f : 0.68f) : (bold ? 0.62f : 0.56f));
  },
                   [](const std::string&, float size) { return size * 1.17f; });
}

TEST_F(GameScreensTest, EveryLabelFitsItsBoxAtTheSupportedWindowSizes) {
  UseShippedFaceWidths();
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{540, 960}, Size{1080, 1920}, Size{720, 1280}, Size{480, 1040}, Size{800, 600}}) {
    World::Reset();
    Screen::width = s.w;
    Screen::height = s.h;
    StartGame();
    for (auto* panel : Object::FindObjectsOfType<PanelManager>(true)) panel->OpenPanel();
    Frames(150);
    Canvas::ForceUpdateCanvases();
    for (Text* label : Object::FindObjectsOfType<Text>(true)) {
      if (label->text.empty()) continue;
      const ::Rect box = label->rectTransform()->rect();
      const TextLayoutResult layout = label->Layout();
      const std::string where = label->gameObject()->name + " \"" + label->GetParsedText() + "\" at " +
                                std::to_string(s.w) + "x" + std::to_string(s.h);
      EXPECT_LE(layout.preferredSize.x, box.width + 0.5f) << where;
      EXPECT_LE(layout.preferredSize.y, box.height + 0.5f) << where;
      // inside the button or card it labels
      if (RectTransform* parent = label->rectTransform()->parentRect(); parent && parent->GetComponent<Graphic>()) {
        Vector3 mine[4], outer[4];
        label->rectTransform()->GetWorldCorners(mine);
        parent->GetWorldCorners(outer);
        EXPECT_TRUE(mine[0].x >= outer[0].x - 0.5f && mine[2].x <= outer[2].x + 0.5f && mine[0].y >= outer[0].y - 0.5f &&
                    mine[2].y <= outer[2].y + 0.5f)
            << where << " leaves " << parent->gameObject()->name;
      }
      // and the box itself is on screen
      Vector3 corners[4];
      label->rectTransform()->GetWorldCorners(corners);
      for (const Vector3& c : corners) {
        EXPECT_TRUE(c.x >= -0.5f && c.x <= s.w + 0.5f && c.y >= -0.5f && c.y <= s.h + 0.5f) << where;
      }
    }
    Runner::Stop();
  }
}

}  // namespace
