// The level checker on hazards: a small level with one working hazard of each sort passes, and
// each hazard missing a part it needs is named in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Layers.h"
#include "game/run/LevelCheck.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

// Writes a small level to disk as JSON, runs LevelCheck::Problems on it and inspects the lines
// that come back. The helper Problems splices the hazards under test into a fixed level with
// ground, two ropes, a boy and a door. Working hazards must yield no line at all, which also shows
// that the fixed level adds no problems of its own. Each broken hazard must yield exactly one line
// containing its expected text.
class HazardCheckTest : public EngineTest {
 protected:
  // Layers and preferences are static and outlive the test, so both are reset for whichever test
  // runs next.
  void TearDown() override {
    EngineTest::TearDown();
    Layers::ResetToDefaults();
    PlayerPrefs::UseMemory();
  }
  // The problems of a one-rope level with `hazards` added to it.
  std::vector<std::string> Problems(const std::string& hazards) {
    const std::string path = (dir_ / "level.json").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the checker opens it. The hazards text lands inside the children array right after
    // the door, so it must begin with a comma to keep the JSON valid.
    std::ofstream(path) << R"({"name": "Hazards", "children": [
      {"template": "levels/parts/platform", "name": "Ground", "position": [0, -6.5, 0], "scale": [9.8, 4, 2]},
      {"template": "rope_line", "name": "Rope", "position": [-1.2, 6.9, 0],
       "override": {".": {"TQRopeLineRenderer": {"length": 30}}, "EndPoint": {"position": [0, -3.6, 0]}}},
      {"template": "rope_line", "name": "PropRope", "position": [2.0, 6.9, 0],
       "override": {".": {"TQRopeLineRenderer": {"length": 10}}, "EndPoint": {"position": [0, -1.2, 0]}}},
      {"template": "boy", "name": "Boy", "position": [-1.2, 1.4, 0],
       "components": [{"type": "ConfigurableJoint", "connectedBody": {"ref": "Rope/EndPoint", "component": "Rigidbody"},
                       "anchor": [0, 1.9, 0], "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}],
       "override": {".": {"Character": {"connectedRopes": [{"ref": "Rope"}]},
                          "CharacterMovement": {"destPoints": [{"ref": "Door/DoorDestPoint"}, {"ref": "Door/LastDestPoint"}]}}}},
      {"template": "door", "name": "Door", "position": [3, -4.5, 0.3]})" +
                             hazards + "]}";
    RunOptions run;
    // Templates come from the shipped content, so an edit to a shipped hazard template can change
    // these results.
    run.contentDir = HW_DEFAULT_CONTENT_DIR;
    return LevelCheck::Problems(path, run);
  }
  static std::string All(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }
};

TEST_F(HazardCheckTest, WorkingHazardsPass) {
  // PropRope is listed before the hazards that watch it. Order matters here: a watcher placed
  // ahead of its rope counts as a problem, as the WatcherBeforeItsRope case shows.
  const auto problems = Problems(R"(,
    {"template": "hazard_spikes", "name": "Spikes", "position": [0, -4.5, 0]},
    {"template": "hazard_cannon", "name": "Cannon", "position": [3, -4.5, 0]},
    {"template": "hazard_rope_slider", "name": "Slider", "position": [0, -3, 0]},
    {"template": "hazard_laser_box", "name": "Laser", "position": [1, 2, 0],
     "override": {".": {"LaserBox": {"rightRope": {"ref": "PropRope"}, "leftRope": {"ref": "PropRope"}}}}},
    {"template": "hazard_weight", "name": "Weight", "position": [2, 3, 0],
     "override": {".": {"ActivateOnFree": {"rope": {"ref": "PropRope"}}}}},
    {"template": "hazard_chainsaw_path", "name": "Saw", "position": [0, -1, 0],
     "override": {".": {"ActivateOnFree": {"rope": {"ref": "PropRope"}}}}},
    {"template": "prop_falling_crate", "name": "Crate", "position": [-3, 3, 0],
     "override": {".": {"FreeOnCutOne": {"rope": {"ref": "PropRope"}}}}},
    {"template": "prop_explodable_crate", "name": "Boxes", "position": [-3, -4, 0]})");
  EXPECT_TRUE(problems.empty()) << All(problems);
}

struct Broken {
  // Becomes the suffix of the test's name, so googletest needs it to be unique and free of spaces
  // and punctuation.
  const char* name;
  // One or more child entries without a leading comma, which the test adds itself.
  const char* hazard;
  // Searched for as a substring, so it must be specific enough to match a single line of the
  // report.
  const char* expected;
};

// The fixture already derives from the googletest base class, so only WithParamInterface is added;
// TestWithParam would bring in that base a second time.
class HazardCheckBrokenTest : public HazardCheckTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(HazardCheckBrokenTest, NamesTheMissingPart) {
  const Broken& b = GetParam();
  const auto problems = Problems(std::string(",\n") + b.hazard);
  int naming = 0;
  for (const auto& p : problems)
    if (p.find(b.expected) != std::string::npos) ++naming;
  // Other problems may appear beside the expected one without failing the test. A count of 0 means
  // the fault went unnoticed, and 2 means it was reported twice.
  EXPECT_EQ(naming, 1) << All(problems);
}

// Most cases take a shipped template and override one thing, such as setting ShootPoint to null,
// so the rest of the hazard still works. PathWithOnePoint redirects the path's parent to P0, one
// of its own points, which leaves fewer than two to follow. WatcherBeforeItsRope lists LateRope
// after the weight, so the rope is not yet there for the watcher and counts as cut. The rock and
// the beamless laser are built without a template.
INSTANTIATE_TEST_SUITE_P(
    Hazards, HazardCheckBrokenTest,
    ::testing::Values(
        Broken{"CannonWithoutBarrel",
               R"({"template": "hazard_cannon", "name": "Cannon", "override": {".": {"Obstacle": {"ShootPoint": null}}}})",
               "hazard \"Cannon\" (Cannon) has no barrel (ShootPoint)"},
        Broken{"SliderWithoutKnob",
               R"({"template": "hazard_rope_slider", "name": "Slider", "override": {".": {"Obstacle": {"knob": null}}}})",
               "hazard \"Slider\" (RopeSlider) has no knob"},
        Broken{"LaserBoxWithoutBeams",
               R"({"name": "Laser", "components": [{"type": "Obstacle", "obstacleType": "Laser", "lenght": 2, "active": true}]})",
               "hazard \"Laser\" (Laser) has no beams"},
        Broken{"PathWithOnePoint",
               R"({"template": "hazard_chainsaw_path", "name": "Saw", "override": {".": {"Obstacle": {"PathToFollowParent": {"ref": "Saw/Path/P0"}}, "ActivateOnFree": {"rope": {"ref": "PropRope"}}}}})",
               "fewer than two points"},
        Broken{"KillVolumeNotATrigger",
               R"({"template": "hazard_spikes", "name": "Spikes", "override": {"Kill": {"BoxCollider": {"isTrigger": false}}}})",
               "tagged \"Obstacle\" that is not a trigger"},
        Broken{"WatcherBeforeItsRope",
               R"({"template": "hazard_weight", "name": "Weight", "override": {".": {"ActivateOnFree": {"rope": {"ref": "LateRope"}}}}},
                  {"template": "rope_line", "name": "LateRope", "position": [3.0, 6.9, 0]})",
               "counts rope \"LateRope\" as cut before anything is cut"},
        Broken{"ObstacleBodyWithoutObstacle",
               R"({"name": "Rock", "tag": "Obstacle Body", "components": [{"type": "BoxCollider"}]})",
               "\"Rock\" is tagged \"Obstacle Body\" but has no Obstacle"},
        Broken{"WatcherWithoutRope", R"({"template": "hazard_weight", "name": "Weight"})",
               "\"Weight\" (ActivateOnFree) watches no rope"},
        Broken{"CrateNotExplodable",
               R"({"template": "prop_explodable_crate", "name": "Boxes", "tag": "Untagged"})",
               "not tagged \"Explodable\""}),
    [](const ::testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

}  // namespace
