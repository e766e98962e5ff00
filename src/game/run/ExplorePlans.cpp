/*
 * Makes input scripts for trying out a level automatically and sums up how the runs ended.
 * MakeExplorePlans rolls random swipes and taps from a seed, while AcrossPlans lays out a fixed
 * grid of horizontal swipes; both write their events as JSON through PlanWriter. ClassifyRun turns
 * a run's result and the boy's state into an outcome, and ExploreTally collects outcomes with
 * their plans and prints the report. The plan's kind links the two halves, because the tally picks
 * its separate win shares by that string.
 */
#include "game/run/ExplorePlans.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <random>

#include "engine/render/Screen.h"

namespace {

class PlanWriter {
 public:
  void Swipe(double t, double x0, double y0, double x1, double y1, double duration) {
    // Doubled braces are fmt's escape for a literal brace. Times keep three decimals and pixel
    // positions one.
    Add(fmt::format(R"({{"t":{:.3f},"type":"swipe","from":[{:.1f},{:.1f}],"to":[{:.1f},{:.1f}],"duration":{:.3f}}})", t, x0, y0,
                    x1, y1, duration));
  }
  void Tap(double t, double x, double y) { Add(fmt::format(R"({{"t":{:.3f},"type":"tap","x":{:.1f},"y":{:.1f}}})", t, x, y)); }
  std::string Json() const { return "{\"events\":[" + events_ + "]}"; }

 private:
  void Add(const std::string& e) { events_ += (events_.empty() ? "" : ",") + e; }
  std::string events_;
};

// The generator's state is shared by all draws, so adding, removing or reordering one changes
// everything rolled after it for the same seed.
class PlanDice {
 public:
  explicit PlanDice(std::uint32_t seed) : rng_(seed) {}
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  // Both bounds are included, so Int(0, 1) is a coin toss and Int(0, 99) has 100 equally likely
  // results.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // A straight swipe of random position, angle, length and speed, kept on the screen. Half of
  // them go about sideways, as players cut hanging ropes; the rest any way at all.
  void Swipe(PlanWriter& w, double t, double minLength, double maxLength) {
    const double w0 = Screen::width, h0 = Screen::height;
    const double x0 = Uniform(0, w0), y0 = Uniform(0, h0);
    const bool sideways = Int(0, 1) == 1;
    // Up to 0.6 radians (about 34 degrees) off the horizontal, pointing right or, with half a turn
    // added, left.
    const double tilt = Uniform(-0.6, 0.6) + (Int(0, 1) ? M_PI : 0);
    const double angle = sideways ? tilt : Uniform(0, 2 * M_PI);
    const double length = Uniform(sideways ? std::max(minLength, 0.4 * w0) : minLength, maxLength);
    // Each coordinate is clamped on its own, so a swipe near an edge can come out shorter and at
    // another angle. On a screen 1000 wide, a level swipe of 300 from x = 900 stops at 1000 and
    // covers 100.
    const double x1 = std::clamp(x0 + std::cos(angle) * length, 0.0, w0);
    const double y1 = std::clamp(y0 + std::sin(angle) * length, 0.0, h0);
    w.Swipe(t, x0, y0, x1, y1, Uniform(0.04, 0.7));
  }

 private:
  std::mt19937 rng_;
};

}  // namespace

std::vector<ExplorePlan> MakeExplorePlans(int count, std::uint32_t seed) {
  PlanDice dice(seed);
  std::vector<ExplorePlan> plans;
  // The screen diagonal, the longest straight line that fits: 1000 for 600 by 800.
  const double longest = std::hypot(Screen::width, Screen::height);
  for (int i = 0; i < count; ++i) {
    PlanWriter w;
    ExplorePlan plan;
    // The thresholds are cumulative: 40 % single swipes, 30 % several swipes, 15 % taps and 15 %
    // scribbles.
    const int roll = dice.Int(0, 99);
    if (roll < 40) {
      plan.kind = "swipe";
      dice.Swipe(w, dice.Uniform(0.2, 3.0), 60, longest);
    } else if (roll < 70) {
      plan.kind = "swipes";
      double t = dice.Uniform(0.2, 2.0);
      for (int n = dice.Int(2, 4); n > 0; --n) {
        dice.Swipe(w, t, 60, longest);
        t += dice.Uniform(0.8, 3.0);  // past the longest swipe
      }
    } else if (roll < 85) {
      plan.kind = "taps";
      double t = dice.Uniform(0.2, 1.5);
      for (int n = dice.Int(1, 4); n > 0; --n) {
        w.Tap(t, dice.Uniform(0, Screen::width), dice.Uniform(0, Screen::height));
        t += dice.Uniform(0.1, 1.0);
      }
      // By now t already lies 0.1 to 1.0 seconds past the last tap, so the swipe cannot start
      // before the taps are done.
      if (dice.Int(0, 1)) dice.Swipe(w, t + 0.2, 60, longest);
    } else {
      plan.kind = "scribble";
      double t = dice.Uniform(0.2, 1.5);
      for (int n = dice.Int(4, 8); n > 0; --n) {
        dice.Swipe(w, t, 40, 260);
        // The shortest gap, 0.75, exceeds the longest swipe duration of 0.7, so strokes follow one
        // another without overlapping.
        t += dice.Uniform(0.75, 1.2);
      }
    }
    plan.json = w.Json();
    plans.push_back(std::move(plan));
  }
  return plans;
}

std::vector<ExplorePlan> AcrossPlans(int count) {
  std::vector<ExplorePlan> plans;
  // A slow swipe across cuts the ropes one by one, which a quick one does not, and a player
  // swipes from either side: all of them are the obvious move, so every height is tried at
  // three speeds in both directions.
  constexpr double kDurations[] = {0.25, 0.9, 1.8};
  const double right = Screen::width - 1;
  for (int i = 0; i < count; ++i) {
    // Spaces the heights evenly and leaves out both edges: three on a screen 800 high give 200,
    // 400 and 600. Each height yields six plans.
    const double y = Screen::height * (i + 1) / (count + 1.0);
    for (bool fromLeft : {true, false}) {
      for (double duration : kDurations) {
        PlanWriter w;
        w.Swipe(1.0, fromLeft ? 0 : right, y, fromLeft ? right : 0, y, duration);
        plans.push_back({"across", w.Json()});
      }
    }
  }
  return plans;
}

const char* OutcomeName(ExploreOutcome outcome) {
  switch (outcome) {
    case ExploreOutcome::Won: return "won";
    case ExploreOutcome::Lost: return "lost";
    case ExploreOutcome::Hanging: return "hanging";
    case ExploreOutcome::Stuck: return "stuck";
    case ExploreOutcome::Failed: return "failed";
  }
  return "?";
}

// Hanging and Stuck both mean the run was still going when it was judged; the boy's state tells
// them apart. An unknown or empty result counts as Failed.
ExploreOutcome ClassifyRun(const std::string& result, const std::string& boyState) {
  if (result == "won") return ExploreOutcome::Won;
  if (result == "lost") return ExploreOutcome::Lost;
  if (result != "running") return ExploreOutcome::Failed;
  return boyState == "Hanging" ? ExploreOutcome::Hanging : ExploreOutcome::Stuck;
}

void ExploreTally::Add(const ExplorePlan& plan, ExploreOutcome outcome, const std::string& detail) {
  ++total_;
  ++counts_[outcome];
  // These two outcomes need a closer look, so the plan's JSON is kept with them and can be
  // replayed.
  if (outcome == ExploreOutcome::Stuck || outcome == ExploreOutcome::Failed)
    problems_.push_back(fmt::format("  {} ({}): {}", OutcomeName(outcome), detail, plan.json));
  // Matches the exact kind: "swipes", "taps" and "scribble" enter the totals but neither share.
  Share* share = plan.kind == "swipe" ? &single_ : plan.kind == "across" ? &across_ : nullptr;
  if (share) {
    ++share->plans;
    if (outcome == ExploreOutcome::Won) ++share->won;
  }
}

// Looks the outcome up without inserting it, which a const method could not do; an outcome never
// seen counts as 0.
int ExploreTally::count(ExploreOutcome outcome) const {
  const auto it = counts_.find(outcome);
  return it == counts_.end() ? 0 : it->second;
}

std::string ExploreTally::Text(const std::string& level) const {
  // The check for zero keeps an empty tally, or one without single swipes, from dividing by zero.
  auto percent = [](int part, int whole) { return whole ? 100.0 * part / whole : 0.0; };
  std::string out = fmt::format("{}: {} plans\n", level, total_);
  for (ExploreOutcome o : {ExploreOutcome::Won, ExploreOutcome::Lost, ExploreOutcome::Hanging, ExploreOutcome::Stuck,
                           ExploreOutcome::Failed}) {
    if (o == ExploreOutcome::Failed && count(o) == 0) continue;
    out += fmt::format("  {:<8} {:>5}  {:5.1f} %\n", OutcomeName(o), count(o), percent(count(o), total_));
  }
  constexpr size_t kListed = 20;  // enough to reproduce; the rest are counted
  for (size_t i = 0; i < problems_.size() && i < kListed; ++i) out += problems_[i] + "\n";
  // With 27 problems, 20 are listed and this line reports 7 more.
  if (problems_.size() > kListed) out += fmt::format("  ... and {} more\n", problems_.size() - kListed);
  out += fmt::format("  single straight swipes that win: {} of {} ({:.1f} %)\n", single_.won, single_.plans,
                     percent(single_.won, single_.plans));
  out += fmt::format("  swipes across the screen that win: {} of {}\n", across_.won, across_.plans);
  return out;
}
