#pragma once
// A headless run of one level: loads the scene, starts play as the main menu's play control
// does, runs until the level is won or lost or the time is up, optionally raises the level end
// as the end screen would, and describes the outcome as a JSON report.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Runner.h"
#include "game/run/ReplayStory.h"

struct LevelRunOptions {
  // > 0: written as the stored level ("Level") before the scene loads, so LevelManager picks
  // template ((level - 1) mod n) + 1, or the due prison level, exactly as the game would.
  int level = 0;
  std::string levelFile;  // a level template played as the only level (no prison levels)
  bool endLevel = false;  // after a win or a loss, raise the level end (true / false)
  std::string reportPath;
  ReplayStory story;      // what the replay says must happen (checked when not empty)
  std::string storyName;  // "level03 (solution)", for the failure line
  // >= 0: stop once the boy has hung this long after the scripted input ran out (nothing more
  // can cut him loose); the result stays "running".
  double stopHangingAfter = -1;
};

struct LevelRunResult {
  std::string result = "running";  // "won", "lost" or "running"
  double seconds = 0;              // unscaled time run
  int64_t frames = 0;
  bool levelEnded = false;
  int storedLevel = 0;
  int stageId = 0;
  bool isPrisonLevel = false;
  std::vector<std::pair<std::string, std::string>> extra;  // from AddReportField, at the end
  std::vector<StoryStep> story;                            // the boy's states as they came
  std::optional<std::string> storyFailure;                 // "<name>: <what broke the story>"
};

class LevelRun {
 public:
  // Without --frames or --seconds a level run stops after this much time.
  static constexpr double kDefaultSeconds = 120;
  // A replay with a story plays on this long after the level ended, so that whatever would
  // still change after a win or a death shows in the story.
  static constexpr double kStoryTailSeconds = 1.0;

  // Starts the engine with `run` (Runner::Start), plays and returns the outcome; the caller
  // stops the engine. Throws LoadError for bad content, std::runtime_error for a scene without
  // GameManager and LevelManager.
  static LevelRunResult Play(RunOptions run, const LevelRunOptions& options);

  // The report as one JSON object.
  static std::string ReportJson(const LevelRunResult& result);
  static bool WriteReport(const LevelRunResult& result, const std::string& path);

  // Adds a text field to every report (e.g. the character's state), read when play stops; the
  // function returns no value when it has nothing to say, and the field is left out.
  using ReportField = std::function<std::optional<std::string>()>;
  static void AddReportField(std::string key, ReportField field);
};
