// The headless level run: in-process on small scenes, and the hangwick binary on the game's
// own content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/data/Reflect.h"
#include "game/addons/Prefs.h"
#include "game/addons/PrefsKeys.h"
#include "game/run/LevelRun.h"
#include "playflow_test_support.h"

using AddOns::Prefs;
using json = nlohmann::ordered_json;

namespace {

// Wins or loses the level `after` seconds into the scene, as the boy would.
class PlayflowFinish : public Component {
 public:
  // Seconds since the scene was loaded, not since play started. The cases leave it at 0.5, about
  // 30 frames, well inside their time limit.
  float after = 0.5f;
  bool win = true;
  // Makes both fields settable from the component's JSON; a field left out there keeps its
  // default.
  static void Reflect(Reflector<PlayflowFinish>& r) {
    r.Field("after", &PlayflowFinish::after).Field("win", &PlayflowFinish::win);
  }
  // Waits for play to start. Once the win or loss is handled the game no longer counts as running,
  // so the same check keeps later frames from reporting it again.
  void Update() override {
    GameManager* game = GameManager::Instance;
    if (!game || !game->IsGameRunning() || Time::timeSinceLevelLoad < after) return;
    if (win)
      game->LevelCompleted();
    else
      game->LevelFailed();
  }
};

}  // namespace

HW_REGISTER_COMPONENT(PlayflowFinish)

namespace {

class PlayFlowRunTest : public PlayFlowTest {
 protected:
  // Content and data both live under the test's own directory, which keeps a run away from the
  // game's real content and saves.
  RunOptions Run(double seconds) {
    RunOptions run;
    run.contentDir = dir_.string();
    run.dataDir = (dir_ / "data").string();
    run.seconds = seconds;
    return run;
  }
};

TEST_F(PlayFlowRunTest, RunsUntilWonOrLostAndRaisesTheLevelEndWhenAsked) {
  struct Case {
    const char* finish;
    bool endLevel;
    const char* result;
    int storedLevel;
    std::vector<std::string> events;
  };
  // A win with the end raised stores level 2 and reports levelWin. The same win without it leaves
  // level 1 and stops after levelStart, because LevelEnded does the storing and reporting. With no
  // finishing component the run reaches its time limit, and endLevel has no effect.
  const std::vector<Case> cases = {
      {R"({"type": "PlayflowFinish", "win": true})", true, "won", 2,
       {"levelProgression", "levelStart", "levelProgression", "levelWin", "tutorialInProgress"}},
      {R"({"type": "PlayflowFinish", "win": false})", true, "lost", 1,
       {"levelProgression", "levelStart", "levelProgression", "levelFailed"}},
      {R"({"type": "PlayflowFinish", "win": true})", false, "won", 1, {"levelProgression", "levelStart"}},
      {"", true, "running", 1, {"levelProgression", "levelStart"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.result << (c.endLevel ? ", ending the level" : ""));
    World::Reset();
    PlayerPrefs::UseMemory();
    // The whole event list is compared below, so events of the case before must not remain.
    ClearEvents();
    // The finishing component sits on the root of every level template and so arrives with the
    // level itself.
    WriteGame(3, 0, "", "", c.finish);
    LevelRunOptions options;
    options.endLevel = c.endLevel;
    LevelRunResult r = LevelRun::Play(Run(2), options);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.levelEnded, c.endLevel && r.result != "running");
    EXPECT_EQ(r.storedLevel, c.storedLevel);
    EXPECT_EQ(Prefs::UserLev(), c.storedLevel);
    EXPECT_EQ(r.stageId, 1);
    EXPECT_EQ(EventNames(), c.events);
    if (r.result == "running") {
      // Two seconds at 60 frames each. The time is compared with a tolerance because it is a
      // floating-point value.
      EXPECT_EQ(r.frames, 120);
      EXPECT_NEAR(r.seconds, 2.0, 1e-6);
    } else {
      EXPECT_LT(r.frames, 60);  // stopped at the win or the loss, not at the time limit
    }
    json report = json::parse(LevelRun::ReportJson(r));
    EXPECT_EQ(report["result"], c.result);
    EXPECT_EQ(report["frames"], r.frames);
    EXPECT_EQ(report["storedLevel"], c.storedLevel);
    EXPECT_EQ(report["stageId"], 1);
    EXPECT_TRUE(report["seconds"].is_number());
  }
}

TEST_F(PlayFlowRunTest, LevelNumberAndLevelFileChooseWhatIsPlayed) {
  struct Case {
    int level;
    bool file;
    const char* played;
    int stageId;
  };
  Write("custom/only.json", R"({"name": "Only"})");
  // Level 5 of three templates wraps to L2, as 5 % 3 is 2. A level file replaces the choice of
  // template: level 4 still plays Only and reports stage 1, though 4 is stored. Level 0 stands for
  // no choice and leaves the stored level at its default of 1.
  for (const Case& c : {Case{2, false, "L2(Clone)", 2}, Case{5, false, "L2(Clone)", 2},
                        Case{0, true, "Only(Clone)", 1}, Case{4, true, "Only(Clone)", 1}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.file ? " from a file" : ""));
    World::Reset();
    PlayerPrefs::UseMemory();
    WriteGame(3, 1);
    PlayerPrefs::SetInt(AddOns::PrefsKeys::SpecialLevel, c.file ? 1 : 0);  // no prisons with a file
    LevelRunOptions options;
    options.level = c.level;
    if (c.file) options.levelFile = (dir_ / "custom/only.json").string();
    LevelRunResult r = LevelRun::Play(Run(0.5), options);
    // The scene is still loaded after Play returns, so the level can be inspected directly.
    EXPECT_EQ(LevelManager::Instance->currLevel->name, c.played);
    EXPECT_EQ(r.stageId, c.stageId);
    EXPECT_EQ(r.storedLevel, c.level > 0 ? c.level : 1);
    EXPECT_TRUE(GameManager::Instance->IsGameRunning());
  }
}

TEST_F(PlayFlowRunTest, ASceneWithoutTheManagersIsRefused) {
  // A valid scene with an empty object list, so the refusal comes from the absent managers and not
  // from a parse error.
  Write("scenes/bare.json", R"({"objects": []})");
  RunOptions run = Run(1);
  run.scene = "bare";
  EXPECT_THROW(LevelRun::Play(run, LevelRunOptions{}), std::runtime_error);
}

// The built game next to this test binary (build/<preset>/src/hangwick).
std::filesystem::path GameBinary() {
  std::error_code ec;
  // Linux keeps the path of the running program in this link. Going up two parents leads from the
  // test binary to the build directory. If the link can't be read, the empty path makes the test
  // skip.
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "src" / "hangwick";
}

TEST_F(PlayFlowRunTest, TheGameBinaryPlaysLevelOneHeadlessAndReportsIt) {
  const auto binary = GameBinary();
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "build the hangwick target: " << binary;
  const auto data = dir_ / "data";
  const auto report = dir_ / "r.json";
  // The paths are quoted for the shell, so spaces in them do no harm. The result comes back
  // through the report file.
  const std::string command = "'" + binary.string() + "' --headless --level 1 --seconds 1 --report '" +
                              report.string() + "' --data-dir '" + data.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::ifstream in(report);
  json r = json::parse(in);
  EXPECT_EQ(r["result"], "running");
  // One second at 60 frames; nothing wins or loses the level, hence "running".
  EXPECT_EQ(r["frames"], 60);
  EXPECT_EQ(r["storedLevel"], 1);
  EXPECT_EQ(r["stageId"], 1);

  std::vector<json> starts;
  // These events were written by the other process, into the data directory given on its command
  // line.
  for (const auto& e : Events())
    if (e["name"] == "levelStart") starts.push_back(e);
  ASSERT_EQ(starts.size(), 1u);
  std::vector<std::string> keys;
  // The order of the parameters is checked too: ordered_json keeps keys in the order they were
  // added, and the vectors are compared element by element.
  for (auto it = starts[0]["params"].begin(); it != starts[0]["params"].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"level", "stageID", "currencyBalanceCash", "playtimeTotal",
                                            "playTimeSession", "sessionCount", "levelType", "totalLevelsTypePlayed",
                                            "itemUsed", "itemUsedCOST", "endReason"}));
  EXPECT_EQ(starts[0]["params"]["sessionCount"], 1);
  EXPECT_EQ(starts[0]["params"]["endReason"], "Start");
}

}  // namespace
