// Random input plans for exploring a level, how runs are sorted into outcomes and the tally.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "game/run/ExplorePlans.h"

namespace {

// Builds plans from a count and a seed and parses their JSON with ScriptedInput, so a plan that
// could not be played back fails here. No level is run: outcomes come from result and state
// strings given to ClassifyRun, and the tally is fed made-up plans. A plan's kind ties the parts
// together, since the tally works out its swipe shares by kind.
TEST(ExplorePlans, SameSeedSamePlansAndEveryPlanIsAValidScriptOnTheScreen) {
  const auto plans = MakeExplorePlans(200, 7);
  ASSERT_EQ(plans.size(), 200u);
  const auto again = MakeExplorePlans(200, 7);
  const auto other = MakeExplorePlans(200, 8);
  int differ = 0;
  std::set<std::string> kinds;
  for (size_t i = 0; i < plans.size(); ++i) {
    EXPECT_EQ(plans[i].json, again[i].json);
    if (plans[i].json != other[i].json) ++differ;
    kinds.insert(plans[i].kind);
    const auto script = ScriptedInput::FromText(plans[i].json, "plan.json");
    ASSERT_FALSE(script->events().empty()) << plans[i].json;
    // Starts below zero so that a first event at t = 0 passes; events at equal times are allowed
    // too.
    double last = -1;
    for (const auto& e : script->events()) {
      EXPECT_GE(e.t, last) << plans[i].json;
      last = e.t;
      for (const auto& p : {e.a, e.b}) {
        // Points must be screen pixels, because world points would need a camera to place them.
        EXPECT_FALSE(p.world);
        EXPECT_TRUE(p.value.x >= 0 && p.value.x <= Screen::width && p.value.y >= 0 && p.value.y <= Screen::height)
            << plans[i].json;
      }
      if (e.kind == ScriptedInput::Event::Kind::Swipe) EXPECT_GT(e.duration, 0) << plans[i].json;
    }
    if (plans[i].kind == "swipe") EXPECT_EQ(script->events().size(), 1u) << plans[i].json;
  }
  // Of 200 plans up to nine may coincide between the two seeds, so a chance match does not fail
  // the test.
  EXPECT_GT(differ, 190);
  EXPECT_EQ(kinds, (std::set<std::string>{"swipe", "swipes", "taps", "scribble"}));
}

// Five heights, two directions and three durations give 30 plans, with the duration changing
// fastest and the height slowest. Plan 10, for example, has 10 % 6 = 4, so it runs from the right,
// and 10 % 3 = 1, so it takes 0.9 s, at the second height.
TEST(ExplorePlans, AcrossSwipesSpanTheWidthAtEvenHeightsBothWaysQuickAndSlow) {
  const auto plans = AcrossPlans(5);
  ASSERT_EQ(plans.size(), 30u);
  double lastY = 0;
  for (size_t i = 0; i < plans.size(); ++i) {
    const auto script = ScriptedInput::FromText(plans[i].json, "across.json");
    ASSERT_EQ(script->events().size(), 1u);
    const auto& e = script->events()[0];
    const bool fromLeft = i % 6 < 3;
    EXPECT_EQ(fromLeft ? e.a.value.x : e.b.value.x, 0) << i;
    EXPECT_GE(fromLeft ? e.b.value.x : e.a.value.x, Screen::width - 1) << i;
    EXPECT_EQ(e.a.value.y, e.b.value.y);
    EXPECT_NEAR(e.duration, (std::vector<double>{0.25, 0.9, 1.8})[i % 3], 1e-6) << i;
    // A new height starts every six plans and must be strictly higher; with lastY at 0 the first
    // one also has to be above the bottom edge.
    if (i % 6 == 0) {
      EXPECT_GT(e.a.value.y, lastY);
    } else {
      EXPECT_EQ(e.a.value.y, lastY) << "each height both ways at every speed";
    }
    lastY = e.a.value.y;
  }
  EXPECT_LT(lastY, Screen::height);
}

// While the result is still "running", only Hanging counts as its own outcome; even Happy is Stuck
// until the run is won.
TEST(ExploreOutcome, ReleasedButNotEndedIsStuck) {
  struct Case {
    const char* result;
    const char* boy;
    ExploreOutcome outcome;
  };
  for (const Case& c : {Case{"won", "Happy", ExploreOutcome::Won}, Case{"lost", "Dead", ExploreOutcome::Lost},
                        Case{"running", "Hanging", ExploreOutcome::Hanging}, Case{"running", "Landing", ExploreOutcome::Stuck},
                        Case{"running", "Falling", ExploreOutcome::Stuck}, Case{"running", "Happy", ExploreOutcome::Stuck},
                        Case{"", "no boy", ExploreOutcome::Failed}})
    EXPECT_EQ(ClassifyRun(c.result, c.boy), c.outcome) << c.result << " " << c.boy;
}

// Shares are worked out per kind: two of the four "swipe" plans win, the lost "across" plan gets
// its own line, and the winning "taps" plan counts only in the totals, 3 of 7 or 42.9 %.
TEST(ExploreTally, CountsClassesListsStuckPlansAndSharesOfSwipesThatWin) {
  ExploreTally tally;
  const ExplorePlan swipe{"swipe", "{\"events\":[1]}"}, across{"across", "{\"events\":[2]}"}, taps{"taps", "{\"events\":[3]}"};
  tally.Add(swipe, ExploreOutcome::Won, "");
  tally.Add(swipe, ExploreOutcome::Hanging, "");
  tally.Add(swipe, ExploreOutcome::Lost, "");
  tally.Add(swipe, ExploreOutcome::Won, "");
  tally.Add(across, ExploreOutcome::Lost, "");
  tally.Add(taps, ExploreOutcome::Won, "");
  // Lost and hanging runs leave the tally clean; the stuck one added next does not.
  EXPECT_TRUE(tally.clean());
  tally.Add(taps, ExploreOutcome::Stuck, "boy Landing at 40.0 s");
  EXPECT_FALSE(tally.clean());
  EXPECT_EQ(tally.total(), 7);
  EXPECT_EQ(tally.count(ExploreOutcome::Won), 3);
  // Failed has no row, as no run ended that way, and the stuck plan's JSON is printed whole so
  // that it can be replayed.
  EXPECT_EQ(tally.Text("level08"),
            "level08: 7 plans\n"
            "  won          3   42.9 %\n"
            "  lost         2   28.6 %\n"
            "  hanging      1   14.3 %\n"
            "  stuck        1   14.3 %\n"
            "  stuck (boy Landing at 40.0 s): {\"events\":[3]}\n"
            "  single straight swipes that win: 2 of 4 (50.0 %)\n"
            "  swipes across the screen that win: 0 of 1\n");
}

}  // namespace
