// The story a level replay checks: the boy's states in order, the times states are reached by,
// the end states of named objects; the first break is named in one line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/LoadContext.h"
#include "game/run/ReplayStory.h"
#include "game/run/StoryState.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

// Hand-written timelines are checked against stories parsed from JSON, where FirstFailure gives
// the first broken expectation as text, or nothing if all hold. StoryRecorder builds such
// timelines from repeated observations, and StoryState reads an object's state through a reader
// registered for its component type. A step holds the time its state began, and the state lasts
// until the next step. Only the StoryState test needs the engine; the others work on plain data.
// This timeline of a won run serves most of the cases.
const std::vector<StoryStep> kWon = {{"Hanging", 0.02}, {"Falling", 1.1}, {"Landing", 2.2}, {"Running", 3.0}, {"Happy", 4.4}};

struct StoryCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* what;
  const char* expect;
  std::vector<StoryStep> steps;
  double end;
  // End states, matched by position to the names under "objects". nlohmann::json walks its keys in
  // alphabetical order, so a case with several names must list their states in that order.
  std::vector<std::string> objects;
  const char* failure;  // "" when the story holds
};

class ReplayStoryCases : public ::testing::TestWithParam<StoryCase> {};

TEST_P(ReplayStoryCases, NamesTheFirstBreak) {
  const StoryCase& c = GetParam();
  const ReplayStory story = ReplayStory::FromJson(json::parse(c.expect), "r.json");
  const auto failure = story.FirstFailure(c.steps, c.end, c.objects);
  EXPECT_EQ(failure.value_or(""), c.failure);
}

// Deadlines are inclusive: Running at 3.0 meets "by" 3.0. ReachedTooLate asks for it by 2.5, when
// Landing, begun at 2.2, is still in force, so that state is named. The end of the run matters as
// well: NeverReached ends at 10, past its deadline, and quotes the state at 6.0, while
// RunEndedBeforeTheDeadline stops at 4.2 and quotes the state there. For objects, "present"
// accepts a state such as Idle but not "destroyed", and "missing" gets a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Stories, ReplayStoryCases,
    ::testing::Values(
        StoryCase{"WholeStoryHolds", R"({"states": ["Hanging", "Falling", "Landing", "Running", "Happy"], "by": {"Running": 3.0, "Happy": 5}})",
                  kWon, 5.4, {}, ""},
        StoryCase{"RepeatsInTheListCollapse", R"({"states": ["Hanging", "Hanging", "Falling", "Landing", "Running", "Happy"]})", kWon, 5.4, {}, ""},
        StoryCase{"WrongState", R"({"states": ["Hanging", "Falling", "Landing", "Running", "Dead"]})", kWon, 5.4, {},
                  "expected state Dead, got Happy at 4.4 s"},
        StoryCase{"MissingStateAtTheEnd", R"({"states": ["Hanging", "Falling", "Landing", "Running", "Happy"]})",
                  {{"Hanging", 0.02}, {"Falling", 1.1}, {"Landing", 2.2}}, 120, {},
                  "expected state Running, got Landing until the end at 120.0 s"},
        StoryCase{"ExtraStateAfterTheWin", R"({"states": ["Hanging", "Falling", "Landing", "Running", "Happy"]})",
                  {{"Hanging", 0.02}, {"Falling", 1.1}, {"Landing", 2.2}, {"Running", 3.0}, {"Happy", 4.4}, {"Falling", 4.45}},
                  5.4, {}, "expected no state after Happy, got Falling at 4.45 s"},
        StoryCase{"EmptyListAllowsNoState", R"({"states": []})", kWon, 5.4, {}, "expected no state, got Hanging at 0.02 s"},
        StoryCase{"ReachedTooLate", R"({"by": {"Running": 2.5}})", kWon, 5.4, {},
                  "expected state Running by 2.5 s, got Landing at 2.5 s (Running only at 3.0 s)"},
        StoryCase{"NeverReached", R"({"by": {"Running": 6.0}})", {{"Hanging", 0.02}, {"Falling", 1.1}}, 10, {},
                  "expected state Running by 6.0 s, got Falling at 6.0 s"},
        StoryCase{"RunEndedBeforeTheDeadline", R"({"by": {"Happy": 12}})", {{"Hanging", 0.02}, {"Falling", 1.1}, {"Dead", 3.2}}, 4.2, {},
                  "expected state Happy by 12.0 s, got Dead at 4.2 s when the run ended"},
        StoryCase{"ObjectsHold", R"({"objects": {"Crate": "destroyed", "Door": "present", "Saw": "active"}})", kWon, 5.4,
                  {"destroyed", "Idle", "active"}, ""},
        StoryCase{"ObjectInAnotherState", R"({"objects": {"Gunman": "Dead"}})", kWon, 5.4, {"Idle"},
                  "expected Gunman Dead, got Idle at the end (5.4 s)"},
        StoryCase{"DestroyedIsNotPresent", R"({"objects": {"Crate": "present"}})", kWon, 5.4, {"destroyed"},
                  "expected Crate present, got destroyed at the end (5.4 s)"},
        StoryCase{"ObjectNotInTheLevel", R"({"objects": {"Gunmen": "Dead"}})", kWon, 5.4, {"missing"},
                  "expected Gunmen Dead, but the level has no object named \"Gunmen\""}),
    [](const ::testing::TestParamInfo<StoryCase>& info) { return std::string(info.param.what); });

// Messages are compared whole, so file name, member path and wording are all fixed. A negative
// time is refused just like a text, and the misspelt member "state" is an error rather than being
// ignored.
TEST(ReplayStory, MalformedExpectationsNameTheMember) {
  const std::vector<std::pair<const char*, const char*>> bad = {
      {R"([])", "r.json: \"expect\" must be an object"},
      {R"({"states": "Hanging"})", "r.json: expect.states must be a list of state names"},
      {R"({"by": {"Running": "soon"}})", "r.json: expect.by.Running must be a number of seconds"},
      {R"({"by": {"Running": -1}})", "r.json: expect.by.Running must be a number of seconds"},
      {R"({"objects": {"Crate": 1}})", "r.json: expect.objects.Crate must be a state name"},
      {R"({"state": []})", "r.json: expect.state: unknown member (states, by or objects)"}};
  for (const auto& [text, message] : bad) {
    try {
      ReplayStory::FromJson(json::parse(text), "r.json");
      // Reached only when nothing was thrown; it does not stop the loop, so the remaining texts
      // are still tried.
      ADD_FAILURE() << text << " was accepted";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), message) << text;
    }
  }
  // An empty object is valid and expects nothing, unlike an empty "states" list, which forbids
  // every state.
  EXPECT_TRUE(ReplayStory::FromJson(json::parse("{}"), "r.json").empty());
}

// The folder and .json are dropped, and a further part after the level's name goes in brackets.
TEST(ReplayStory, NamesLevelAndLineFromTheFile) {
  EXPECT_EQ(ReplayStory::NameOf("tests/levels/level11.solution.json"), "level11 (solution)");
  EXPECT_EQ(ReplayStory::NameOf("/tmp/plan.json"), "plan");
}

// Only neighbouring repeats merge: five observations become three steps, Falling keeps 0.3 rather
// than 0.4, and the return to Hanging at 0.5 is a new step.
TEST(StoryRecorder, CollapsesRepeatsAndKeepsTheFirstTime) {
  StoryRecorder r;
  for (const auto& [state, t] : std::vector<std::pair<const char*, double>>{
           {"Hanging", 0.1}, {"Hanging", 0.2}, {"Falling", 0.3}, {"Falling", 0.4}, {"Hanging", 0.5}})
    r.Observe(state, t);
  ASSERT_EQ(r.steps().size(), 3u);
  EXPECT_EQ(r.steps()[1].state, "Falling");
  EXPECT_DOUBLE_EQ(r.steps()[1].time, 0.3);
  EXPECT_EQ(r.steps()[2].state, "Hanging");
}

class Mood : public Component {
 public:
  std::string mood = "calm";
};
// Has no registered reader, so finding it on the root must not end the search before the child is
// asked.
class Unreported : public Component {};

// Registration runs as this constant is initialised, before the tests start.
const bool kMoodInStory = StoryState::Register<Mood>([](const Mood& m) { return m.mood; });

class StoryStateTest : public EngineTest {};

TEST_F(StoryStateTest, ReadsTheObjectOrElseItsFirstReportingChild) {
  GameObject* root = GameObject::Create("Gunman");
  EXPECT_FALSE(StoryState::Of(*root).has_value());

  root->AddComponent<Unreported>();
  GameObject* child = GameObject::Create("Body");
  child->transform()->SetParent(root->transform(), false);
  child->AddComponent<Mood>()->mood = "angry";
  EXPECT_EQ(StoryState::Of(*root).value_or(""), "angry");

  // The root now reports for itself, so its default "calm" wins over the child's "angry".
  root->AddComponent<Mood>();
  EXPECT_EQ(StoryState::Of(*root).value_or(""), "calm");
  ASSERT_TRUE(kMoodInStory);
}

}  // namespace
