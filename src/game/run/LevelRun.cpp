/*
 * Plays one level without a player and collects the outcome. Play stores the wanted level, starts
 * the engine, may swap in a single template, then runs frames until a win or loss handler changes
 * the result string or the run's limit is reached. The registered report fields are read last, and
 * ReportJson and WriteReport turn the result into text. Order matters: the stored level is written
 * before Runner::Start, the template list is replaced after it but before the first frame.
 */
#include "game/run/LevelRun.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Loader.h"
#include "game/addons/Prefs.h"
#include "game/managers/GameManager.h"
#include "game/managers/LevelManager.h"

using AddOns::Prefs;

namespace {

std::vector<std::pair<std::string, LevelRun::ReportField>>& ReportFields() {
  // Built on first use, so other source files can add fields during their own static
  // initialisation.
  static std::vector<std::pair<std::string, LevelRun::ReportField>> fields;
  return fields;
}

}  // namespace

void LevelRun::AddReportField(std::string key, ReportField field) {
  ReportFields().emplace_back(std::move(key), std::move(field));
}

LevelRunResult LevelRun::Play(RunOptions run, const LevelRunOptions& options) {
  // A negative value means not given. Frames = 300 with seconds = -1 keeps the frame limit alone,
  // without the default time.
  if (run.frames < 0 && run.seconds < 0) run.seconds = kDefaultSeconds;
  if (options.level > 0) Prefs::SetUserLev(options.level);

  Runner::Start(run);
  LevelManager* levels = LevelManager::Instance;
  GameManager* game = GameManager::Instance;
  if (!levels || !game)
    throw std::runtime_error("scene \"" + run.scene + "\" has no GameManager and LevelManager");
  if (!options.levelFile.empty()) {
    // Before the first frame, when LevelManager picks its level.
    levels->levels = {Templates::LoadFile(options.levelFile)};
    levels->prisonLevel.clear();
    levels->isTest = false;
  }

  LevelRunResult r;
  Ref<GameManager> watched = game;
  // Both handlers hold a reference to the local r, so they have to come off before Play returns.
  const int wonToken = game->OnLevelCompleted.Add([&r] { r.result = "won"; });
  const int lostToken = game->OnLevelFailed.Add([&r] { r.result = "lost"; });
  bool started = false;
  r.frames = Runner::RunFrames(run, [&] {
    if (!started) {  // the level is in place after the first frame
      started = true;
      if (GameManager::Instance) GameManager::Instance->StartGame();
    }
    // When the limit ends the run first, the result stays "running".
    return r.result != "running";
  });

  if (watched) {
    watched->OnLevelCompleted.Remove(wonToken);
    watched->OnLevelFailed.Remove(lostToken);
  }
  // A run that merely ran out of time raises no level end, even with endLevel set.
  if (options.endLevel && r.result != "running" && GameManager::Instance) {
    GameManager::Instance->LevelEnded(r.result == "won");
    r.levelEnded = true;
  }
  r.seconds = Time::unscaledTimeAsDouble;
  // Read after LevelEnded, so the report shows any change that call makes to the stored values.
  r.storedLevel = Prefs::UserLev();
  r.stageId = Prefs::StageId();
  if (LevelManager::Instance) r.isPrisonLevel = LevelManager::Instance->isPrisonLevel;
  for (const auto& [key, field] : ReportFields())
    if (auto value = field()) r.extra.emplace_back(key, *value);
  return r;
}

std::string LevelRun::ReportJson(const LevelRunResult& r) {
  // The ordered variant writes keys in the order they are added. An extra field named like a fixed
  // one, such as "frames", replaces its value.
  nlohmann::ordered_json j;
  j["result"] = r.result;
  j["seconds"] = r.seconds;
  j["frames"] = r.frames;
  j["storedLevel"] = r.storedLevel;
  j["stageId"] = r.stageId;
  j["isPrisonLevel"] = r.isPrisonLevel;
  j["levelEnded"] = r.levelEnded;
  for (const auto& [key, value] : r.extra) j[key] = value;
  return j.dump(2);
}

bool LevelRun::WriteReport(const LevelRunResult& result, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  out << ReportJson(result) << '\n';
  return static_cast<bool>(out);
}
