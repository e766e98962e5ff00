#pragma once
// What a level replay says must happen, beyond its outcome: the boy's states in order, times by
// which states are reached and the end states of named objects. It is the optional "expect"
// member of a ScriptedInput file (the input reader ignores it):
//   "expect": {"states": ["Hanging", "Falling", "Landing", "Running", "Happy"],
//              "by": {"Running": 6.0}, "objects": {"Crate": "present", "Saw": "active"}}
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct StoryStep {
  std::string state;
  double time = 0;  // game time the state was entered
};

struct ReplayStory {
  bool checksStates = false;
  std::vector<std::string> states;  // consecutive repeats collapsed
  std::vector<std::pair<std::string, double>> by;
  std::vector<std::pair<std::string, std::string>> objects;  // name -> "destroyed", "present" or a state

  bool empty() const { return !checksStates && by.empty() && objects.empty(); }

  // Throws LoadError naming `where` for a malformed member.
  static ReplayStory FromJson(const nlohmann::json& expect, const std::string& where);
  // The "expect" member of a replay file; empty when it has none. Throws LoadError.
  static ReplayStory FromFile(const std::string& path);
  // "level11 (solution)" for tests/levels/level11.solution.json.
  static std::string NameOf(const std::string& path);

  // The first way the run broke the story, as one line without the name; no value when it holds.
  // `objectStates` are the objects' states at the end, in the order of `objects`.
  std::optional<std::string> FirstFailure(const std::vector<StoryStep>& steps, double endTime,
                                          const std::vector<std::string>& objectStates) const;
};

// Collects the boy's state changes as the run goes.
class StoryRecorder {
 public:
  void Observe(const std::string& state, double time) {
    if (steps_.empty() || steps_.back().state != state) steps_.push_back({state, time});
  }
  const std::vector<StoryStep>& steps() const { return steps_; }

 private:
  std::vector<StoryStep> steps_;
};
