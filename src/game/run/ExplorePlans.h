#pragma once
// Random input plans for exploring a level, and the tally of how they ended. A plan is a
// ScriptedInput file in screen pixels: one straight swipe, several swipes, taps, a scribble of
// short swipes, or a straight swipe across the whole screen at a fixed height.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ExplorePlan {
  std::string kind;  // "swipe", "swipes", "taps", "scribble" or "across"
  std::string json;  // {"events": [...]}
};

// `count` plans drawn from `seed`: the same seed gives the same plans.
std::vector<ExplorePlan> MakeExplorePlans(int count, std::uint32_t seed);
// Horizontal swipes across the whole width at `count` evenly spaced heights, each from the left
// and from the right at three speeds (0.25, 0.9 and 1.8 s), at t = 1 s.
std::vector<ExplorePlan> AcrossPlans(int count = 15);

// How one plan ended, from its run report.
enum class ExploreOutcome { Won, Lost, Hanging, Stuck, Failed };
const char* OutcomeName(ExploreOutcome outcome);
// "won"/"lost" end the level; "running" with the boy still on his ropes is hanging; any other
// "running" means he was let go but never won or lost: stuck.
ExploreOutcome ClassifyRun(const std::string& result, const std::string& boyState);

class ExploreTally {
 public:
  void Add(const ExplorePlan& plan, ExploreOutcome outcome, const std::string& detail);
  int count(ExploreOutcome outcome) const;
  int total() const { return total_; }
  bool clean() const { return count(ExploreOutcome::Stuck) == 0 && count(ExploreOutcome::Failed) == 0; }
  // One line per outcome class, every stuck or failed run with its plan, the win shares of
  // single straight swipes and of swipes across the screen.
  std::string Text(const std::string& level) const;

 private:
  struct Share {
    int plans = 0, won = 0;
  };
  std::map<ExploreOutcome, int> counts_;
  std::vector<std::string> problems_;
  Share single_, across_;
  int total_ = 0;
};
