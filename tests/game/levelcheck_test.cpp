// The level checker on the shipped levels (nothing to report) and on copies of a small level,
// each spoiled in one way that the checker names in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Layers.h"
#include "game/run/LevelCheck.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// The root comes from a macro that the build must define. It is used twice: to list the shipped
// levels and, through Shipped(), as the content directory given to the checker.
const fs::path kContent = HW_DEFAULT_CONTENT_DIR;

class LevelCheckTest : public EngineTest {
 protected:
  // Layers and PlayerPrefs are reached through static calls and outlive the fixture. They are put
  // back after the base teardown, so that anything a checked level changed there does not carry
  // into the next test.
  void TearDown() override {
    EngineTest::TearDown();
    Layers::ResetToDefaults();
    PlayerPrefs::UseMemory();
  }
  static RunOptions Shipped() {
    RunOptions run;
    run.contentDir = kContent.string();
    return run;
  }
  // The one-rope level below with `from` replaced by `to` (which must occur).
  std::string Spoiled(const std::string& from, const std::string& to) {
    // Works on a copy of kOneRope and changes the first match only. `from` must match the raw text
    // exactly, spaces included, so a reformatting of kOneRope means updating the Spoil rows as
    // well.
    std::string text = kOneRope;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE records a failure but lets the function go on, and string::replace throws when
    // given npos. The guard leaves the level unspoiled in a test that has already failed.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return WriteLevel(text);
  }
  std::string WriteLevel(const std::string& text) {
    // The name is fixed, so a second call in the same test overwrites the first level.
    const std::string path = (dir_ / "level.json").string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // path is handed to a checker that opens the file.
    std::ofstream(path) << text;
    return path;
  }

  // A boy on one rope over the ground, running to the door: built from the shipped parts.
  static constexpr const char* kOneRope = R"({"name": "OneRope", "children": [
    {"template": "levels/parts/platform", "name": "Ground", "position": [0, -6.5, 0], "scale": [9.8, 4, 2]},
    {"template": "rope_line", "name": "Rope", "position": [-1.2, 6.9, 0],
     "override": {".": {"TQRopeLineRenderer": {"length": 30}}, "EndPoint": {"position": [0, -3.6, 0]}}},
    {"template": "boy", "name": "Boy", "position": [-1.2, 1.4, 0],
     "components": [{"type": "ConfigurableJoint", "connectedBody": {"ref": "Rope/EndPoint", "component": "Rigidbody"},
                     "anchor": [0, 1.9, 0], "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}],
     "override": {".": {"Character": {"connectedRopes": [{"ref": "Rope"}]},
                        "CharacterMovement": {"destPoints": [{"ref": "Door/DoorDestPoint"}, {"ref": "Door/LastDestPoint"}]}}}},
    {"template": "door", "name": "Door", "position": [3, -4.5, 0.3]}]})";
};

TEST_F(LevelCheckTest, ShippedLevelsHaveNoProblems) {
  int levels = 0;
  for (const auto& entry : fs::directory_iterator(kContent / "levels")) {
    if (entry.path().extension() != ".json") continue;
    ++levels;
    const std::string file = entry.path().string();
    const auto problems = LevelCheck::Problems(file, Shipped());
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
  }
  // Without this count an empty levels directory would pass, because the loop body would not run.
  EXPECT_GE(levels, 1);
}

// One edit of the small level and the words it must provoke. `what` becomes the test's name, so
// gtest needs it unique and made of letters and digits.
struct Spoil {
  const char* what;
  const char* from;
  const char* to;
  const char* expected;  // part of the one reported line
};

// Joins the two bases that the parameterised test needs: the fixture supplies Spoiled() and
// Shipped(), the interface supplies GetParam().
class LevelCheckSpoiledTest : public LevelCheckTest, public ::testing::WithParamInterface<Spoil> {};

TEST_P(LevelCheckSpoiledTest, ReportsTheProblemInOneLine) {
  const Spoil& s = GetParam();
  const std::string file = Spoiled(s.from, s.to);
  const auto problems = LevelCheck::Problems(file, Shipped());
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  // One edit may cause further lines, so the total is left open; exactly one line has to carry the
  // expected words.
  int naming = 0;
  for (const auto& p : problems) {
    // rfind with position 0 can match only at the very start, which makes this a prefix test
    // without a search through the rest of the line.
    EXPECT_EQ(p.rfind(file + ": ", 0), 0u) << "every line names the file first: " << p;
    EXPECT_EQ(p.find('\n'), std::string::npos) << p;
    if (p.find(s.expected) != std::string::npos) ++naming;
  }
  EXPECT_EQ(naming, 1) << all;

  std::ostringstream out;
  // Run checks the same file a second time. It must return 1 and print exactly the lines that
  // Problems gave, in the same order, with a newline after each.
  EXPECT_EQ(LevelCheck::Run(file, out, Shipped()), 1);
  EXPECT_EQ(out.str(), all);
}

// Every edit has to leave valid JSON. The joint row therefore removes its trailing comma together
// with connectedBody, and the ledge row repeats the Ground line before adding FarLedge at x 320,
// far from the ground.
INSTANTIATE_TEST_SUITE_P(
    OneRope, LevelCheckSpoiledTest,
    ::testing::Values(
        Spoil{"MissingFinalTrigger", R"({"ref": "Door/DoorDestPoint"}, {"ref": "Door/LastDestPoint"})",
              R"({"ref": "Door/DoorDestPoint"})", "not on a trigger tagged \"LastDestPoint\""},
        Spoil{"DanglingReference", R"({"ref": "Rope/EndPoint", "component": "Rigidbody"})",
              R"({"ref": "Rope/NoSuchPoint", "component": "Rigidbody"})", "dangling reference \"Rope/NoSuchPoint\""},
        Spoil{"RopeWithoutEndPoint", R"("override": {".": {"TQRopeLineRenderer": {"length": 30}})",
              R"("override": {".": {"TQRopeLineRenderer": {"length": 30, "endPoint": null}})", "has no end point"},
        Spoil{"BoyOutOfView", R"("name": "Boy", "position": [-1.2, 1.4, 0])",
              R"("name": "Boy", "position": [-1.2, 1.4, -40])", "the boy is out of camera view"},
        Spoil{"LedgeBeyondTheKillFloor", R"("name": "Ground", "position": [0, -6.5, 0], "scale": [9.8, 4, 2]},)",
              R"("name": "Ground", "position": [0, -6.5, 0], "scale": [9.8, 4, 2]},
                 {"template": "levels/parts/platform", "name": "FarLedge", "position": [320, -6.5, 0], "scale": [2, 1, 2]},)",
              "nothing tagged \"Pit\" below \"FarLedge\""},
        Spoil{"RopeNotTiedToTheBoy", R"("connectedBody": {"ref": "Rope/EndPoint", "component": "Rigidbody"},)", "",
              "no joint ties its end point to the boy"}),
    [](const ::testing::TestParamInfo<Spoil>& info) { return std::string(info.param.what); });

// The rope here is tied to nobody, yet a single line is expected: the lack of a character is
// reported without a follow-up about the rope.
TEST_F(LevelCheckTest, ALevelWithoutTheBoyHasNoCharacter) {
  const std::string file = (dir_ / "empty_level.json").string();
  std::ofstream(file) << R"({"name": "Bare", "children": [
    {"template": "levels/parts/platform", "name": "Ground", "position": [0, -5, 0], "scale": [9, 1, 2]},
    {"template": "rope_line", "name": "Rope", "position": [0, 6, 0]}]})";
  const auto problems = LevelCheck::Problems(file, Shipped());
  // ASSERT stops the test here, so problems[0] is not read from an empty vector.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], file + ": no character: the level has no object with a Character component");
}

TEST_F(LevelCheckTest, AFineLevelSaysSo) {
  const std::string file = WriteLevel(kOneRope);
  std::ostringstream out;
  // The counterpart of the spoiled runs: the unedited base level gives 0 and one "ok" line. This
  // also shows that the problems reported for the spoiled copies come from their edits.
  EXPECT_EQ(LevelCheck::Run(file, out, Shipped()), 0);
  EXPECT_EQ(out.str(), file + ": ok\n");
}

}  // namespace
