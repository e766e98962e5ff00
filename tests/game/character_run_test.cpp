// A whole level headless: one rope, the ground, two route points, the door and the final
// trigger. One scripted cut and the boy falls, lands, runs through the door and wins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "character_test_support.h"
#include "game/run/LevelRun.h"

namespace {

using json = nlohmann::ordered_json;

// Strings at namespace scope in one file are built from top to bottom, so kFixtures has to stay
// above the two paths made from it.
const std::string kFixtures = std::string(HW_TEST_DATA_DIR) + "/game/fixtures/";
const std::string kLevel = kFixtures + "character_run_level.json";
const std::string kInput = kFixtures + "character_run_input.json";

class CharacterRunTest : public CharacterTest {
 protected:
  // Both folders lie in the test's scratch folder, so the run plays the scene that WriteGame put
  // there and not the shipped one.
  RunOptions Run(double seconds) {
    RunOptions run;
    run.contentDir = dir_.string();
    run.dataDir = (dir_ / "data").string();
    run.seconds = seconds;
    return run;
  }
  // Keeps the three level events in the order they were logged and drops the rest. Repeats are
  // kept, so a second levelWin would break the comparison.
  static std::vector<std::string> EventOrder() {
    std::vector<std::string> names;
    for (const std::string& n : EventNames())
      if (n == "levelStart" || n == "levelWin" || n == "levelFailed") names.push_back(n);
    return names;
  }
};

TEST_F(CharacterRunTest, OneCutAndHeFallsLandsRunsThroughTheDoorAndWins) {
  // The game scene's camera: the level is framed and swiped through it.
  WriteGame("", R"(, {"name": "MainCamera", "tag": "MainCamera", "position": [0, 1, -14], "rotation": [4, 0, 0],
                      "components": [{"type": "Camera", "fieldOfView": 60}]})");
  // The main camera is looked up each time a point is converted, so the hook can be set before
  // Play loads the scene. The depth in z is dropped.
  ScriptedInput::worldToScreen = [](const Vector3& world) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return Vector2(s.x, s.y);
  };
  Input::SetBackend(ScriptedInput::FromFile(kInput));
  LevelRunOptions options;
  options.levelFile = kLevel;
  options.endLevel = true;  // the win is reported once the end screen is left

  std::vector<std::string> log;
  // The sink writes into the local log by reference, so it has to be taken out before log goes out
  // of scope.
  Debug::SetSink([&](LogType, const std::string& line) { log.push_back(line); }, true);
  const LevelRunResult r = LevelRun::Play(Run(15), options);
  Debug::ResetSink();

  EXPECT_EQ(r.result, "won");
  // The run is capped at 15 seconds, so the win must come with more than five to spare.
  EXPECT_LT(r.seconds, 10.0);
  const json report = json::parse(LevelRun::ReportJson(r));
  EXPECT_EQ(report["characterState"], "Happy");
  EXPECT_EQ(EventOrder(), (std::vector<std::string>{"levelStart", "levelWin"}));

  // The way there, as the boy told it.
  EXPECT_EQ(Count(log, "Replace Joint Invoked!"), 1) << "one cut";
  // Count compares whole lines, so a message with a word more or less counts as zero.
  EXPECT_EQ(Count(log, "Ray hit: Ground"), 1) << "one landing";
  EXPECT_EQ(Count(log, "Start Moving.."), 1);
  EXPECT_EQ(Count(log, "Dest Point!"), 2) << "the route point and the door's";

  Character* boy = Object::FindObjectOfType<Character>();
  ASSERT_TRUE(boy);
  // Destinations 0 and 1 are behind him, which agrees with the two "Dest Point!" lines.
  EXPECT_EQ(boy->GetComponent<CharacterMovement>()->currDestIndex, 2);
  EXPECT_TRUE(boy->GetComponents<HingeJoint>().empty()) << "the ground freed him from the rope";
  EXPECT_FALSE(boy->tiedRope) << "the knot fell off when he landed";
  Animator* door = boy->doorAnimController;
  ASSERT_TRUE(door);
  EXPECT_EQ(door->currentStateName(), "DoorOpen");
  EXPECT_FALSE(boy->savemeBubble) << "the first touch of play took the bubble away";
}

// The built game next to this test binary (build/<preset>/src/hangwick).
std::filesystem::path GameBinary() {
  std::error_code ec;
  // This link exists on Linux. Elsewhere the call sets ec, and the empty path returned makes the
  // test skip.
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "src" / "hangwick";
}

TEST_F(CharacterRunTest, TheGameBinaryWinsTheLevelWithTheScriptedCut) {
  const auto binary = GameBinary();
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "build the hangwick target: " << binary;
  const auto help = dir_ / "help.txt";
  // Both output streams go to one file, so the usage text is found whichever stream it is printed
  // on.
  const std::string ask = "'" + binary.string() + "' --help > '" + help.string() + "' 2>&1";
  ASSERT_EQ(std::system(ask.c_str()), 0);
  std::ifstream helpText(help);
  const std::string usage((std::istreambuf_iterator<char>(helpText)), std::istreambuf_iterator<char>());
  if (usage.find("--input") == std::string::npos) GTEST_SKIP() << "this build has no --input yet";

  const auto data = dir_ / "data";
  const auto report = dir_ / "r.json";
  // The same level, input, time limit and end-level choice as the test above, so both ways of
  // running are held to one result.
  const std::string command = "'" + binary.string() + "' --headless --level-file '" + kLevel + "' --input '" +
                              kInput + "' --seconds 15 --end-level --report '" + report.string() + "' --data-dir '" +
                              data.string() + "' 2>/dev/null";
  // A run that exits with an error stops the test here, before it tries to parse a report that may
  // not exist.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(report);
  const json r = json::parse(in);
  EXPECT_EQ(r["result"], "won");
  EXPECT_EQ(r["characterState"], "Happy");
  EXPECT_EQ(EventOrder(), (std::vector<std::string>{"levelStart", "levelWin"}));
}

}  // namespace
