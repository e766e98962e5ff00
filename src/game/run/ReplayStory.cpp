/*
 * Reads what a replay expects from its "expect" member and compares it with what a run recorded.
 * FromJson is strict: a wrong type or unknown key throws a LoadError naming the place, so a
 * misspelt expectation cannot pass unnoticed. FirstFailure tests the state sequence, then the
 * deadlines, then the objects, and words only the first mismatch. It relies on steps being in time
 * order and on objectStates following the order of objects.
 */
#include "game/run/ReplayStory.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/data/LoadContext.h"
#include "engine/scene/Loader.h"

using nlohmann::json;

namespace {

// Keeps a state reached exactly on its deadline from failing through rounding in summed frame
// times.
constexpr double kTimeSlack = 1e-6;

// "6.0 s", "6.25 s": whole tenths keep one decimal.
std::string Seconds(double t) {
  const double tenths = std::round(t * 10) / 10;
  return std::fabs(t - tenths) < 1e-3 ? fmt::format("{:.1f} s", t) : fmt::format("{:.2f} s", t);
}

// The state the boy was in at `time`.
std::string StateAt(const std::vector<StoryStep>& steps, double time) {
  std::string state = "nothing";
  // The last step not later than the time wins; before the first step the answer is "nothing".
  for (const StoryStep& s : steps)
    if (s.time <= time + kTimeSlack) state = s.state;
  return state;
}

}  // namespace

ReplayStory ReplayStory::FromJson(const json& expect, const std::string& where) {
  ReplayStory story;
  if (!expect.is_object()) throw LoadError(where + ": \"expect\" must be an object");
  for (const auto& [key, value] : expect.items()) {
    const std::string at = where + ": expect." + key;
    if (key == "states") {
      if (!value.is_array()) throw LoadError(at + " must be a list of state names");
      // Set for an empty list too, which then demands that no state is recorded at all.
      story.checksStates = true;
      for (const json& s : value) {
        if (!s.is_string()) throw LoadError(at + " must be a list of state names");
        // Repeats in a row collapse into one: A, A, B is stored as A, B, while A, B, A stays as it
        // is.
        if (story.states.empty() || story.states.back() != s.get<std::string>()) story.states.push_back(s);
      }
    } else if (key == "by") {
      if (!value.is_object()) throw LoadError(at + " must map state names to seconds");
      for (const auto& [state, t] : value.items()) {
        if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0)
          throw LoadError(at + "." + state + " must be a number of seconds");
        story.by.emplace_back(state, t.get<double>());
      }
    } else if (key == "objects") {
      if (!value.is_object()) throw LoadError(at + " must map object names to states");
      for (const auto& [name, state] : value.items()) {
        if (!state.is_string()) throw LoadError(at + "." + name + " must be a state name");
        story.objects.emplace_back(name, state.get<std::string>());
      }
    } else {
      throw LoadError(at + ": unknown member (states, by or objects)");
    }
  }
  return story;
}

ReplayStory ReplayStory::FromFile(const std::string& path) {
  const json file = ObjectLoader::ReadJson(path, path);
  // A replay without expectations gives an empty story, not an error.
  if (!file.is_object() || !file.contains("expect")) return {};
  return FromJson(file["expect"], path);
}

std::string ReplayStory::NameOf(const std::string& path) {
  const std::string stem = std::filesystem::path(path).stem().string();
  // Splits at the first dot: "level03.solution.json" has the stem "level03.solution" and becomes
  // "level03 (solution)".
  const size_t dot = stem.find('.');
  if (dot == std::string::npos) return stem;
  return stem.substr(0, dot) + " (" + stem.substr(dot + 1) + ")";
}

std::optional<std::string> ReplayStory::FirstFailure(const std::vector<StoryStep>& steps, double endTime,
                                                     const std::vector<std::string>& objectStates) const {
  if (checksStates) {
    // Runs to the longer of the two lists, so both a missing state and an extra one at the end are
    // found.
    for (size_t i = 0; i < std::max(states.size(), steps.size()); ++i) {
      if (i < states.size() && i < steps.size()) {
        if (states[i] != steps[i].state)
          return fmt::format("expected state {}, got {} at {}", states[i], steps[i].state, Seconds(steps[i].time));
      } else if (i < states.size()) {
        return fmt::format("expected state {}, got {} until the end at {}", states[i],
                           steps.empty() ? "nothing" : steps.back().state, Seconds(endTime));
      } else if (states.empty()) {
        return fmt::format("expected no state, got {} at {}", steps[i].state, Seconds(steps[i].time));
      } else {
        return fmt::format("expected no state after {}, got {} at {}", states.back(), steps[i].state,
                           Seconds(steps[i].time));
      }
    }
  }
  for (const auto& [state, deadline] : by) {
    const StoryStep* reached = nullptr;
    for (const StoryStep& s : steps)
      if (s.state == state) {
        // Only the first time a state is reached counts against its deadline.
        reached = &s;
        break;
      }
    if (reached && reached->time <= deadline + kTimeSlack) continue;
    // A run that ended at 4 s with a deadline of 6 s is described by its state at 4 s, as nothing
    // was recorded after that.
    const double at = std::min(deadline, endTime);
    std::string line = fmt::format("expected state {} by {}, got {} at {}", state, Seconds(deadline),
                                   StateAt(steps, at), Seconds(at));
    if (reached) line += fmt::format(" ({} only at {})", state, Seconds(reached->time));
    else if (endTime < deadline) line += " when the run ended";
    return line;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    const auto& [name, expected] = objects[i];
    const std::string got = i < objectStates.size() ? objectStates[i] : "nothing";
    if (got == "missing") return fmt::format("expected {} {}, but the level has no object named \"{}\"", name, expected, name);
    // "present" accepts whatever state the object is in, as long as it was not destroyed; other
    // expectations must match exactly.
    if (got == expected || (expected == "present" && got != "destroyed")) continue;
    return fmt::format("expected {} {}, got {} at the end ({})", name, expected, got, Seconds(endTime));
  }
  return std::nullopt;
}
