// The checker on hostile copies of level 1: each is refused in one line, quickly, instead of
// building millions of segments or passing a level that nothing can touch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Layers.h"
#include "engine/scene/Loader.h"
#include "game/run/LevelCheck.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Each case parses the shipped level01.json, lets a callback damage the parsed JSON, writes the
// result into the test's scratch folder and runs LevelCheck::Problems on that copy, with the
// shipped content folder as its content. The shipped level itself is only read. The test then
// looks for an expected fragment among the returned lines, so further problems may be reported
// beside it.
class LevelLimitsTest : public EngineTest {
 protected:
  // Templates, layers and preferences are shared by the whole process, so what one check leaves
  // there would reach the next test.
  void TearDown() override {
    EngineTest::TearDown();
    Templates::Clear();
    Layers::ResetToDefaults();
    PlayerPrefs::UseMemory();
  }
  // Level 1 changed by `spoil`; the checker's lines.
  std::vector<std::string> Check(const std::function<void(json&)>& spoil, const std::string& name) {
    std::ifstream in(fs::path(HW_DEFAULT_CONTENT_DIR) / "levels" / "level01.json");
    json level = json::parse(in);
    spoil(level);
    const std::string path = (dir_ / (name + ".json")).string();
    std::ofstream(path) << level.dump();
    RunOptions run;
    run.contentDir = HW_DEFAULT_CONTENT_DIR;
    return LevelCheck::Problems(path, run);
  }
  // Returns a reference into the level, so the callbacks edit it in place. An unknown name throws,
  // which fails the test instead of checking an undamaged level.
  static json& Child(json& level, const std::string& name) {
    for (json& c : level["children"])
      if (c["name"] == name) return c;
    throw std::runtime_error("no child " + name);
  }
};

TEST_F(LevelLimitsTest, HostileLevelsAreRefusedInOneLine) {
  struct Case {
    const char* name;
    std::function<void(json&)> spoil;
    const char* says;
  };
  // In far-boy, 1e39 is a fine JSON double but lies above the largest float, about 3.4e38.
  const Case cases[] = {
      {"long-rope",
       [](json& l) { Child(l, "Rope")["override"]["."]["TQRopeLineRenderer"]["length"] = 1e7; },
       "/override/./TQRopeLineRenderer/length: the number 10000000.0 is out of range (from 0 to 1000)"},
      {"many-ropes",
       [](json& l) {
         // A copy, not a reference: push_back below may move the array's elements. At 999 each
         // rope stays within the limit of 1000, so only the sum is refused: 25 * 999 = 24975, and
         // the level's own content adds the other 30.
         json rope = Child(l, "Rope");
         rope["override"]["."]["TQRopeLineRenderer"]["length"] = 999;
         for (int i = 0; i < 25; ++i) {
           rope["name"] = "R" + std::to_string(i);
           l["children"].push_back(rope);
         }
       },
       "its ropes ask for 25005 segments in all; a level may have at most 20000"},
      {"flat-ground", [](json& l) { Child(l, "Ground")["scale"] = {9.8, 0, 2}; },
       "1 collider of zero size, which nothing can touch: \"Ground\""},
      {"far-boy", [](json& l) { Child(l, "Boy")["position"] = {0, 1e39, 0}; },
       "/position/1: number out of range"},
      {"empty-ref",
       [](json& l) { Child(l, "Boy")["override"]["."]["Character"]["connectedRopes"] = {{{"ref", ""}}}; },
       "/connectedRopes/0: empty reference"},
  };
  for (const Case& c : cases) {
    const auto lines = Check(c.spoil, c.name);
    bool found = false;
    for (const auto& l : lines) found = found || l.find(c.says) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": " << (lines.empty() ? "ok" : lines.front());
    for (const auto& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos);
  }
}

}  // namespace
