#pragma once
// A small game scene for play-flow tests: GameManager with a cutter, LevelManager with n level
// templates ("L1"...) and k prison templates ("P0"..., PrisonLevelData indexLevel i + 1), the
// analytics tracker, and any extra scene objects.
#include <string>

#include "events_test_support.h"
#include "game/managers/GameManager.h"
#include "game/managers/LevelManager.h"
#include "engine/ui/Text.h"
#include "game/rope/TQCutter.h"

class PlayFlowTest : public EventsLogTest {
 protected:
  // `levelManagerExtra`: more fields of LevelManager, e.g. R"("isTest": true, )".
  // `levelComponents`: components of every level template's root, e.g. R"({"type": "X"})".
  void WriteGame(int levels, int prisons, const std::string& extraObjects = "",
                 const std::string& levelManagerExtra = "", const std::string& levelComponents = "") {
    std::string list, prisonList;
    for (int i = 1; i <= levels; ++i) {
      Write("levels/l" + std::to_string(i) + ".json",
            R"({"name": "L)" + std::to_string(i) + R"(", "components": [)" + levelComponents + "]}");
      list += std::string(i > 1 ? ", " : "") + R"({"template": "levels/l)" + std::to_string(i) + R"("})";
    }
    for (int i = 0; i < prisons; ++i) {
      Write("prison/p" + std::to_string(i) + ".json",
            R"({"name": "P)" + std::to_string(i) +
                R"(", "components": [{"type": "PrisonLevelData", "indexLevel": )" + std::to_string(i + 1) + "}]}");
      prisonList += std::string(i > 0 ? ", " : "") + R"({"template": "prison/p)" + std::to_string(i) + R"("})";
    }
    Write("scenes/game.json", R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager",
        "cutter": {"ref": "Cutter", "component": "TQCutter"}, "ropesConatinerTrans": {"ref": "Ropes"}}]},
      {"name": "Cutter", "components": [{"type": "TQCutter"}]},
      {"name": "Ropes"},
      {"name": "Level"},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "MainMenuLevel", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]},
        {"name": "GameplayLevel", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]}]},
      {"name": "LevelManager", "components": [{"type": "LevelManager", )" + levelManagerExtra +
                                  R"("levels": [)" + list + R"(], "prisonLevel": [)" + prisonList +
                                  R"(], "levelTrans": {"ref": "Level"},
        "mainmenuLevelTxt": {"ref": "Canvas/MainMenuLevel", "component": "Text"},
        "gameplayLevelTxt": {"ref": "Canvas/GameplayLevel", "component": "Text"}}]},
      {"name": "EventsTracker", "components": [{"type": "EventsTracker"}]})" +
                                  extraObjects + "]}");
  }
  // Loads the scene and runs its first frame, in which LevelManager loads the level.
  void Load() {
    SceneManager::LoadSceneNow("game");
    Frames(1);
  }
  static GameManager& Game() { return *GameManager::Instance; }
  static LevelManager& Levels() { return *LevelManager::Instance; }
  static TQRope::TQCutter& Cutter() { return *GameManager::Instance->cutter; }
  // What the main menu's and the gameplay screen's level labels read.
  static std::string MenuLabel() { return LevelManager::Instance->mainmenuLevelTxt->text; }
  static std::string PlayLabel() { return LevelManager::Instance->gameplayLevelTxt->text; }
};
