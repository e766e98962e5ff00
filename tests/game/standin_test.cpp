#include "game/addons/Prefs.h"
#include "game/ui/EndOfLevelStandIn.h"
#include "playflow_test_support.h"

namespace {

class StandInTest : public PlayFlowTest {
 protected:
  void SetUp() override {
    PlayFlowTest::SetUp();
    Application::headless = false;  // the stand-in only acts in the windowed game
    WriteGame(3, 0, R"(, {"name": "StandIn", "components": [{"type": "EndOfLevelStandIn"}]})");
  }
  void TearDown() override {
    Application::headless = false;
    PlayFlowTest::TearDown();
  }
};

TEST_F(StandInTest, StartsPlayAndAdvancesTwoSecondsAfterAWin) {
  Load();
  Frames(1);
  EXPECT_TRUE(Cutter().isActivated);
  Game().LevelCompleted();
  Frames(100);  // 1.67 s: still on the level
  EXPECT_EQ(AddOns::Prefs::UserLev(), 1);
  // This reference turns false once its object is destroyed, which is how the reload is detected.
  Ref<GameManager> before = GameManager::Instance;
  Frames(25);
  EXPECT_EQ(AddOns::Prefs::UserLev(), 2);
  EXPECT_FALSE(before);  // the scene was reloaded
  Frames(2);
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_EQ(PlayLabel(), "LEVEL 2");
}

TEST_F(StandInTest, ALossReplaysTheSameLevelAndHeadlessRunsAreLeftAlone) {
  Load();
  Frames(1);
  Game().LevelFailed();
  // 125 frames are about 2.08 s, just past the delay.
  Frames(125);
  EXPECT_EQ(AddOns::Prefs::UserLev(), 1);
  Frames(2);
  EXPECT_EQ(PlayLabel(), "LEVEL 1");

  Application::headless = true;
  SceneManager::LoadSceneNow("game");
  Frames(2);
  EXPECT_FALSE(Cutter().isActivated);  // the level run starts play itself
}
}  // namespace
