// Which level a scene load plays, what it shows and stores, and how the play flow takes a win,
// a loss and the end of a level.
#include <gtest/gtest.h>

#include "engine/data/Reflect.h"
#include "game/PrisonLevelData.h"
#include "game/addons/Prefs.h"
#include "game/addons/PrefsKeys.h"
#include "game/managers/TutorialManager.h"
#include "playflow_test_support.h"

using AddOns::Prefs;
namespace Keys = AddOns::PrefsKeys;

namespace {

// Counts the tutorial hooks the play flow calls.
class PlayflowTutorialProbe : public TutorialManager {
 public:
  // Static, because the scene creates the probe from JSON and the tests read the counts without
  // holding the object. Statics outlive each scene, so they must be zeroed between tests and
  // between the cases of a table.
  static inline int setups = 0, shows = 0, hints = 0;
  // Publishes the probe as Instance by itself, because this override doesn't call the base Awake.
  void Awake() override { Instance = this; }
  void SetupTutorial() override { ++setups; }
  void ShowToturial() override { ++shows; }
  // A coroutine that ends without waiting. The count is in its body, so it rises when the body
  // runs, not merely because the function was called.
  IEnumerator ShowHintBtnToturial() override {
    ++hints;
    co_return;
  }
};

// The prison bookkeeping that the end-of-level screen does when a level is won: after a prison
// level the next normal level is due, after every fifth normal level a prison level.
class PlayflowEndScreen : public Component {
 public:
  // Subscribes to the win only. A lost level never reaches Won, which is why a due prison level
  // stays due after a loss.
  void Start() override { GameManager::Instance->OnLevelCompleted.Add(this, &PlayflowEndScreen::Won); }
  // GameManager may already be gone when a scene is torn down, hence the check before
  // unsubscribing.
  void OnDestroy() override {
    if (GameManager::Instance) GameManager::Instance->OnLevelCompleted.Remove(this, &PlayflowEndScreen::Won);
  }
  // Runs inside LevelCompleted, before LevelEnded raises the stored level, so UserLev is still the
  // level just won. Winning level 5 gives 5 % 5 == 0 and makes a prison level due; winning level 4
  // changes nothing.
  void Won() {
    if (LevelManager::Instance->isPrisonLevel) {
      PlayerPrefs::SetInt(Keys::SpecialLevel, 0);
      int p = PlayerPrefs::GetInt(Keys::PrisonLevelNo);
      // The number stops at the list size, which means that no prison level is left. With two
      // prison levels it goes 0, 1, 2 and then stays at 2.
      if (p < static_cast<int>(LevelManager::Instance->prisonLevel.size())) PlayerPrefs::SetInt(Keys::PrisonLevelNo, p + 1);
    } else if (Prefs::UserLev() % 5 == 0) {
      PlayerPrefs::SetInt(Keys::SpecialLevel, 1);
    }
  }
};

}  // namespace

// Registration is what lets the scene JSON name these classes as a component "type". It stands at
// global scope, between the two unnamed namespaces.
HW_REGISTER_COMPONENT(PlayflowTutorialProbe)
HW_REGISTER_COMPONENT(PlayflowEndScreen)

namespace {

// Both fragments begin with a comma because WriteGame appends them straight after the last object
// of the scene's list.
const char* kTutorial = R"(, {"name": "Tutorial", "components": [{"type": "PlayflowTutorialProbe"}]})";
const char* kEndScreen = R"(, {"name": "EndScreen", "components": [{"type": "PlayflowEndScreen"}]})";

class PlayFlowLevelsTest : public PlayFlowTest {
 protected:
  void SetUp() override {
    PlayFlowTest::SetUp();
    PlayflowTutorialProbe::setups = PlayflowTutorialProbe::shows = PlayflowTutorialProbe::hints = 0;
  }
  // Name of the level in play, taken from the prison or the normal slot as isPrisonLevel says.
  // With no level loaded it gives an empty string, so a comparison fails instead of dereferencing
  // null.
  static std::string Played() {
    LevelManager& lm = Levels();
    GameObject* level = lm.isPrisonLevel ? lm.currPrisonLevel.get() : lm.currLevel.get();
    return level ? level->name : "";
  }
  // LevelCompleted has to come before LevelEnded: its subscribers decide from the stored level,
  // which LevelEnded(true) then raises after a normal level.
  void Win() {
    Game().StartGame();
    Game().LevelCompleted();
    Game().LevelEnded(true);
  }
  // The same path for a loss. OnLevelCompleted isn't raised, so neither the stored level nor the
  // prison bookkeeping moves.
  void FailAndContinue() {
    Game().StartGame();
    Game().LevelFailed();
    Game().LevelEnded(false);
  }
};

TEST_F(PlayFlowLevelsTest, FirstLaunchPlaysTheFirstLevelWithItsLabelsAndTutorial) {
  WriteGame(3, 1, kTutorial);
  // Set to another value first, so that the 60 checked below must come from the load.
  Application::targetFrameRate = -1;
  Load();
  EXPECT_EQ(Played(), "L1(Clone)");
  EXPECT_EQ(Levels().currLevel->transform()->parent(), Levels().levelTrans.get());
  EXPECT_EQ(Levels().currLevelNo, 1);
  // The key itself is checked because StageId also reads 1 when nothing is stored; the value alone
  // wouldn't show that the load wrote it.
  EXPECT_TRUE(PlayerPrefs::HasKey(Keys::StageId));
  EXPECT_EQ(Prefs::StageId(), 1);
  EXPECT_EQ(MenuLabel(), "LEVEL 1");
  EXPECT_EQ(PlayLabel(), "LEVEL 1");
  EXPECT_FALSE(Levels().isPrisonLevel);
  EXPECT_EQ(PlayflowTutorialProbe::setups, 1);
  EXPECT_EQ(Application::targetFrameRate, 60);

  int started = 0;
  Game().OnGameStart.Add([&] {
    ++started;
    EXPECT_FALSE(Game().IsGameRunning());  // subscribers run before play is marked running
  });
  EXPECT_FALSE(Cutter().isActivated);
  Game().StartGame();
  Game().StartGame();  // already running: nothing again
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(Game().IsGameRunning());
  EXPECT_TRUE(Cutter().isActivated);
  EXPECT_EQ(PlayflowTutorialProbe::shows, 1);
  // One levelStart only, although StartGame was called twice.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"levelProgression", "levelStart"}));
  EXPECT_EQ(Events().back()["params"]["stageID"], 1);
}

TEST_F(PlayFlowLevelsTest, TheStoredLevelPicksATemplateInACycle) {
  struct Case {
    int templates, stored;
    const char* played;
    int stageId;
    int shows, hints;  // tutorial hooks follow the stored level, not the template
  };
  // The template is the remainder of stored / templates, where 0 means the last one: 8 of 3 leaves
  // 2 and plays L2, 6 of 3 leaves 0 and plays L3, and a stored 0 also plays L3. The hooks go by
  // the stored number: 4 plays L1 without the tutorial, while 3 with two templates plays L1 and
  // still asks for the hint.
  const Case cases[] = {
      {3, 1, "L1(Clone)", 1, 1, 0}, {3, 3, "L3(Clone)", 3, 0, 1}, {3, 4, "L1(Clone)", 1, 0, 0},
      {3, 8, "L2(Clone)", 2, 0, 0}, {3, 6, "L3(Clone)", 3, 0, 0}, {1, 7, "L1(Clone)", 1, 0, 0},
      {2, 3, "L1(Clone)", 1, 0, 1}, {3, 0, "L3(Clone)", 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.templates << " templates, stored level " << c.stored);
    World::Reset();
    PlayerPrefs::UseMemory();
    PlayflowTutorialProbe::shows = PlayflowTutorialProbe::hints = 0;
    // Must follow UseMemory, which starts an empty store, and precede Load, which picks the level
    // from the stored number.
    Prefs::SetUserLev(c.stored);
    WriteGame(c.templates, 0, kTutorial);
    Load();
    EXPECT_EQ(Played(), c.played);
    EXPECT_EQ(Prefs::StageId(), c.stageId);
    EXPECT_EQ(MenuLabel(), "LEVEL " + std::to_string(c.stored));
    EXPECT_EQ(PlayLabel(), "LEVEL " + std::to_string(c.stored));
    Game().StartGame();
    // The hint hook is a coroutine, so a frame is run before its count is read.
    Frames(1);
    EXPECT_EQ(PlayflowTutorialProbe::shows, c.shows);
    EXPECT_EQ(PlayflowTutorialProbe::hints, c.hints);
  }
}

TEST_F(PlayFlowLevelsTest, APrisonLevelFollowsLevelFiveAndRepeatsUntilWon) {
  // Six templates, so that stored level 6 has a template of its own and L6 can't be mistaken for a
  // wrapped L1.
  WriteGame(6, 2, kEndScreen);
  Prefs::SetUserLev(5);
  Load();
  EXPECT_EQ(Played(), "L5(Clone)");
  // Won sees level 5 and sets SpecialLevel to 1; LevelEnded then stores level 6. Both are needed
  // for the next load to bring a prison level while the counter already says 6.
  Win();
  EXPECT_EQ(Prefs::UserLev(), 6);

  Load();  // the next attempt: the prison level is due
  EXPECT_EQ(Played(), "P0(Clone)");
  EXPECT_TRUE(Levels().isPrisonLevel);
  EXPECT_FALSE(Levels().currLevel);
  // The first prison template is P0 but carries indexLevel 1, as WriteGame numbers that field from
  // one.
  EXPECT_EQ(Levels().currPrisonLevel->GetComponent<PrisonLevelData>()->indexLevel, 1);
  // The gameplay label has no number for a prison level, while the menu label keeps showing the
  // stored level.
  EXPECT_EQ(PlayLabel(), "PRISON LEVEL ");
  EXPECT_EQ(MenuLabel(), "LEVEL 6");
  EXPECT_EQ(Prefs::StageId(), 5);  // a prison level reports the level before it
  ClearEvents();
  FailAndContinue();
  EXPECT_EQ(Prefs::UserLev(), 6);
  EXPECT_EQ(Events().back()["name"], "levelFailed");
  EXPECT_EQ(Events().back()["params"]["stageID"], 5);

  Load();  // failed and continued: the same prison level again
  EXPECT_EQ(Played(), "P0(Clone)");
  // Won clears SpecialLevel and moves PrisonLevelNo from 0 to 1, so the next load returns to the
  // normal level that was waiting.
  Win();
  EXPECT_EQ(Prefs::UserLev(), 6);  // winning a prison level does not advance the counter

  Load();
  EXPECT_EQ(Played(), "L6(Clone)");
  EXPECT_FALSE(Levels().isPrisonLevel);
  EXPECT_EQ(PlayLabel(), "LEVEL 6");
  EXPECT_EQ(Prefs::StageId(), 6);
}

TEST_F(PlayFlowLevelsTest, NoPrisonLevelWhenTheListIsUsedUp) {
  struct Case {
    int prisonNo, special;
    const char* played;
  };
  // With two prison templates the usable numbers are 0 and 1. Number 2 falls back to the normal
  // level even though the flag is set, and number 0 isn't played while the flag is clear.
  for (const Case& c : {Case{2, 1, "L1(Clone)"}, Case{0, 0, "L1(Clone)"}, Case{1, 1, "P1(Clone)"}}) {
    World::Reset();
    PlayerPrefs::UseMemory();
    PlayerPrefs::SetInt(Keys::PrisonLevelNo, c.prisonNo);
    PlayerPrefs::SetInt(Keys::SpecialLevel, c.special);
    WriteGame(2, 2);
    Load();
    EXPECT_EQ(Played(), c.played) << "prison " << c.prisonNo << ", special " << c.special;
  }
}

TEST_F(PlayFlowLevelsTest, TestModeLoadsItsLevelIgnoresPrisonsAndStoresNoStageId) {
  PlayerPrefs::SetInt(Keys::SpecialLevel, 1);
  Prefs::SetUserLev(4);
  // The extra fields end with a comma because they are placed in front of "levels". Stored level 4
  // would pick L1 of three templates, so L2 can only come from testLevelNo; the label still shows
  // the stored 4.
  WriteGame(3, 1, "", R"("isTest": true, "testLevelNo": 2, )");
  Load();
  EXPECT_EQ(Played(), "L2(Clone)");
  EXPECT_FALSE(Levels().isPrisonLevel);
  EXPECT_FALSE(PlayerPrefs::HasKey(Keys::StageId));
  EXPECT_EQ(PlayLabel(), "LEVEL 4");
}

TEST_F(PlayFlowLevelsTest, OnlyTheFirstOfWinOrLossCountsAndBothStopTheCutter) {
  struct Case {
    const char* label;
    // Pointers to members let one loop body run the two calls in each order.
    void (GameManager::*first)();
    void (GameManager::*second)();
    int completed, failed;
  };
  const Case cases[] = {
      {"win, then loss", &GameManager::LevelCompleted, &GameManager::LevelFailed, 1, 0},
      {"loss, then win", &GameManager::LevelFailed, &GameManager::LevelCompleted, 0, 1},
      {"win twice", &GameManager::LevelCompleted, &GameManager::LevelCompleted, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    World::Reset();
    WriteGame(1, 0);
    Load();
    int completed = 0, failed = 0;
    // Starts false, so the later check for true also proves that a handler ran.
    bool runningInHandler = false;
    Game().OnLevelCompleted.Add([&] { ++completed, runningInHandler = Game().IsGameRunning(); });
    Game().OnLevelFailed.Add([&] { ++failed, runningInHandler = Game().IsGameRunning(); });
    Game().StartGame();
    (Game().*c.first)();
    EXPECT_FALSE(Cutter().isActivated);
    EXPECT_FALSE(Game().IsGameRunning());
    EXPECT_TRUE(runningInHandler);  // play is marked over after the subscribers ran
    // Switched on again to show that the second call stops the cutter even though it is no longer
    // counted as a win or a loss.
    Game().ActivateCutter();
    (Game().*c.second)();
    EXPECT_FALSE(Cutter().isActivated);
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(failed, c.failed);
  }
}

TEST_F(PlayFlowLevelsTest, TheCutterSwitchesAndTheFirstCutFlag) {
  WriteGame(1, 0);
  Load();
  // Resume and pause act on the cutter alone: StartGame hasn't been called, and the game doesn't
  // count as running.
  Game().ResumeGame();
  EXPECT_TRUE(Cutter().isActivated);
  Game().PauseGame();
  EXPECT_FALSE(Cutter().isActivated);
  EXPECT_FALSE(Game().IsGameRunning());
  EXPECT_FALSE(Game().FirstCut());
  Cutter().firstCut = true;
  EXPECT_TRUE(Game().FirstCut());

  Object::Destroy(GameManager::Instance->cutter->gameObject());
  // The destruction is given a frame to take effect. The flag was true a moment ago, so FirstCut
  // must now be false because the cutter is gone.
  Frames(1);
  Game().StartGame();  // no cutter: play still starts and is reported
  EXPECT_TRUE(Game().IsGameRunning());
  EXPECT_FALSE(Game().FirstCut());
  EXPECT_EQ(Events().back()["name"], "levelStart");
}

TEST_F(PlayFlowLevelsTest, LeavingTheEndScreenReportsAndStoresTheLevel) {
  struct Case {
    int stored;
    bool prison, completed;
    int storedAfter;
    std::vector<std::string> events;
  };
  // Only a won normal level raises the stored number; a won prison level leaves 7 at 7. Winning
  // level 2 or 3 also reports tutorial progress, and level 3 adds the end of the tutorial; from
  // level 4 on there is neither.
  const std::vector<Case> cases = {
      {2, false, true, 3, {"levelProgression", "levelWin", "tutorialInProgress"}},
      {3, false, true, 4, {"levelProgression", "levelWin", "tutorialInProgress", "tutorialEnded"}},
      {4, false, true, 5, {"levelProgression", "levelWin"}},
      {4, false, false, 4, {"levelProgression", "levelFailed"}},
      {7, true, true, 7, {"levelProgression", "levelWin"}},
      {7, true, false, 7, {"levelProgression", "levelFailed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.stored << (c.prison ? " (prison)" : "")
                                    << (c.completed ? " won" : " lost"));
    World::Reset();
    PlayerPrefs::UseMemory();
    Prefs::SetUserLev(c.stored);
    PlayerPrefs::SetInt(Keys::SpecialLevel, c.prison ? 1 : 0);
    WriteGame(5, 1);
    Load();
    // An assertion that stops the test, since the expected events and stored level mean nothing if
    // the wrong kind of level was loaded.
    ASSERT_EQ(Levels().isPrisonLevel, c.prison);
    ClearEvents();
    Game().LevelEnded(c.completed);  // no check of the play state
    EXPECT_EQ(Prefs::UserLev(), c.storedAfter);
    EXPECT_EQ(EventNames(), c.events);
    for (const auto& e : Events()) {
      if (e["name"] == "tutorialInProgress") {
        EXPECT_EQ(e["params"]["stepName"], "levelComplete");
        // The event carries the level just finished, not the raised number that is stored by now.
        EXPECT_EQ(e["params"]["level"], c.stored);
      }
      if (e["kind"] == "event" && e["name"] != "tutorialEnded") {
        EXPECT_EQ(e["params"]["stageID"], Prefs::StageId());
      }
    }
  }
}

TEST_F(PlayFlowLevelsTest, ASecondManagerOfEitherKindRemovesItself) {
  // The second LevelManager lists only l2 but shares the parent object, so if it stayed it would
  // show up as another child under Level.
  WriteGame(2, 0, R"(, {"name": "GameManager2", "components": [{"type": "GameManager"}]},
                      {"name": "LevelManager2", "components": [{"type": "LevelManager",
                        "levels": [{"template": "levels/l2"}], "levelTrans": {"ref": "Level"}}]})");
  Load();
  EXPECT_EQ(Object::FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_EQ(Object::FindObjectsOfType<LevelManager>().size(), 1u);
  EXPECT_EQ(GameManager::Instance->gameObject()->name, "GameManager");
  EXPECT_EQ(Played(), "L1(Clone)");
  EXPECT_EQ(Levels().levelTrans->childCount(), 1);
  // A second subscriber would take the level from 1 to 3.
  Game().LevelEnded(true);  // one subscriber: the level advances once
  EXPECT_EQ(Prefs::UserLev(), 2);
}

}  // namespace
