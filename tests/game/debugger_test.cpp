/*
 * Checks the text composed by the Debugger's log calls, when that text reaches stderr, and how a
 * dictionary is written out. The sink and the enabled switch are static and shared by all tests,
 * so the fixture puts its own sink in place before a test and afterwards restores the old one and
 * turns printing off. Lines arrive in the sink as pairs of level and text, which the tests compare
 * with tables of expected values. The dictionary test needs no sink, as it looks at returned
 * strings.
 */
#include "game/addons/Debugger.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using AddOns::Debugger;
using Level = AddOns::Debugger::Level;

namespace {

using Line = std::pair<Level, std::string>;
using Params =
    std::vector<std::pair<std::string, std::variant<std::monostate, int, double, std::string>>>;

// Collects composed lines for the duration of a test, whatever the enabled switch says.
class DebuggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink holds a pointer to this fixture, so it has to be removed in TearDown or a later log
    // call would write into a destroyed object.
    previous_ = Debugger::SetSink(
        [this](Level level, const std::string& line) { lines_.emplace_back(level, line); });
  }
  void TearDown() override {
    Debugger::SetSink(previous_);
    Debugger::SetEnabled(false);
  }
  std::vector<Line> lines_;

 private:
  Debugger::Sink previous_;
};

TEST_F(DebuggerTest, EachOperationComposesItsLine) {
  struct Case {
    const char* name;
    std::function<void()> call;
    std::vector<Line> expected;
  };
  const Params params = {{"level", 3}, {"mode", std::string("hard")}, {"ratio", 0.25}};
  // Only LogWarning adds a prefix of its own. An event with parameters shows just the parameters
  // and not its name, an empty list gives "{}", and a null list still gives one line, with empty
  // text. Log and PrintInEditor compose nothing.
  const std::vector<Case> cases = {
      {"LogError",
       [] { Debugger::LogError("Cash unexpectedly negative"); },
       {{Level::Error, "Cash unexpectedly negative"}}},
      {"LogWarning",
       [] { Debugger::LogWarning("Popup Object is null"); },
       {{Level::Warning, "WARNING: Popup Object is null"}}},
      {"LogStatus", [] { Debugger::LogStatus(42); }, {{Level::Status, "42"}}},
      {"LogInfo", [] { Debugger::LogInfo(std::string("ready")); }, {{Level::Info, "ready"}}},
      {"LogProminently", [] { Debugger::LogProminently(1.5); }, {{Level::Prominent, "1.5"}}},
      {"LogEvent(obj)",
       [] { Debugger::LogEvent("level_start"); },
       {{Level::Event, "SendingEvent: level_start"}}},
      {"LogBBEvent(obj)", [] { Debugger::LogBBEvent(7); }, {{Level::Event, "SendingEvent: 7"}}},
      {"LogEvent(name, parameters)",
       [&] { Debugger::LogEvent("level_start", params); },
       {{Level::Event, "{level : 3, mode : hard, ratio : 0.25}"}}},
      {"LogBBEvent(name, parameters)",
       [] { Debugger::LogBBEvent("tutorialEnded", Params{}); },
       {{Level::Event, "{}"}}},
      {"LogEvent(name, no parameters)",
       [] { Debugger::LogEvent("tutorialStarted", static_cast<const Params*>(nullptr)); },
       {{Level::Event, ""}}},
      {"Log", [] { Debugger::Log("anything"); }, {}},
      {"PrintInEditor", [] { Debugger::PrintInEditor("anything", "#ff0000"); }, {}},
  };
  for (const Case& c : cases) {
    lines_.clear();
    c.call();
    EXPECT_EQ(lines_, c.expected) << c.name;
  }
}

TEST_F(DebuggerTest, PrintsOnlyWhenEnabled) {
  // Reading the captured text also ends the capture, so the second half of the test has to start a
  // new one.
  testing::internal::CaptureStderr();
  Debugger::LogError("quiet error");
  Debugger::LogWarning("quiet warning");
  Debugger::LogEvent("e", Params{{"a", 1}});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(lines_.size(), 3u);  // composed all the same

  Debugger::SetEnabled(true);
  testing::internal::CaptureStderr();
  Debugger::LogWarning("loud");
  Debugger::LogEvent("e", Params{{"a", 1}});
  Debugger::Log("never");
  // The error stream gets the same text as the sink, one line for each call. Log stays silent even
  // when printing is on.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: loud\n{a : 1}\n");
}

TEST(DebuggerDictionary, DictionaryToStringListsEntriesInOrder) {
  using Text = std::optional<std::string>;
  // The containers have different types, so each case wraps its call in a function to fit one
  // table.
  struct Case {
    std::function<std::string()> make;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {[] { return Debugger::DictionaryToString(std::map<std::string, int>{}); }, "{}"},
      {[] {
         return Debugger::DictionaryToString(std::map<std::string, int>{{"a", 1}});
       },
       "{a : 1}"},
      {[] {
         // A vector keeps the order z, a, m, where a map would sort the keys.
         return Debugger::DictionaryToString(
             std::vector<std::pair<std::string, int>>{{"z", 1}, {"a", -2}, {"m", 3}});
       },
       "{z : 1, a : -2, m : 3}"},
      {[] {
         return Debugger::DictionaryToString(
             std::vector<std::pair<std::string, Text>>{{"a", std::nullopt}, {"b", "x"}});
       },
       "{a : , b : x}"},
      {[] {
         // A missing value in last place loses its blank too: "{a : x, b : , " is trimmed back to
         // "{a : x, b :" before the brace is added. In the middle, as in the case above, the blank
         // stays.
         return Debugger::DictionaryToString(
             std::vector<std::pair<std::string, Text>>{{"a", "x"}, {"b", std::nullopt}});
       },
       "{a : x, b :}"},
      // Trailing commas and blanks are trimmed even when a value ends with them.
      {[] {
         return Debugger::DictionaryToString(std::map<std::string, std::string>{{"a", "x, "}});
       },
       "{a : x}"},
      {[] {
         return Debugger::DictionaryToString(Params{{"count", 3},
                                                    {"ratio", 0.5},
                                                    {"none", std::monostate{}},
                                                    {"name", std::string("kit")}});
       },
       "{count : 3, ratio : 0.5, none : , name : kit}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.make(), c.expected);
}

}  // namespace
