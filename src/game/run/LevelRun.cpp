/*
 * Plays a level from engine start to its end and gathers the outcome in a LevelRunResult. Play()
 * prepares the stored state, starts the engine, swaps in a level file if one is given, and then
 * drives everything from the callback it passes to RunFrames. The game manager's events set the
 * result, StoryWatch records the boy's states, and HangingLimit can end a run that goes nowhere.
 * Once the frames stop, the level end may be raised, the story is checked and the preferences are
 * read, in that order. ReportJson and WriteReport only format the finished result.
 */
#include "game/run/LevelRun.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Loader.h"
#include "engine/ui/Text.h"
#include "game/addons/Prefs.h"
#include "game/managers/GameManager.h"
#include "game/managers/LevelManager.h"
#include "game/review/PrivacyPolicyManager.h"
#include "game/run/StoryState.h"
#include "game/ui/UIManager.h"

using AddOns::Prefs;

namespace {

std::vector<std::pair<std::string, LevelRun::ReportField>>& ReportFields() {
  // A static inside the function is built on first use, so fields can be registered from other
  // files' static initialisers, whatever order those run in.
  static std::vector<std::pair<std::string, LevelRun::ReportField>> fields;
  return fields;
}

// Searches depth first and returns the first match, testing a child before its descendants; t
// itself is not tested. An object about to be destroyed is passed over, though its children are
// still searched.
GameObject* FindUnder(Transform* t, const std::string& name) {
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* go = t->GetChild(i)->gameObject();
    if (go->name == name && !go->destroyRequested()) return go;
    if (GameObject* found = FindUnder(go->transform(), name)) return found;
  }
  return nullptr;
}

// The story names objects of the level: the level's own first (the scene has objects of the
// same name, e.g. the shop's preview boy), then any live object of that name, active or not.
GameObject* FindNamed(const std::string& name) {
  if (LevelManager* levels = LevelManager::Instance)
    for (GameObject* root : {levels->currLevel.get(), levels->currPrisonLevel.get()})
      if (root)
        if (GameObject* go = FindUnder(root->transform(), name)) return go;
  for (GameObject* go : World::LiveObjects())
    if (go->name == name && !go->destroyRequested() && !go->isDetached()) return go;
  return nullptr;
}

// The boy and the story's named objects, watched while the level plays.
struct StoryWatch {
  const ReplayStory& story;
  StoryRecorder recorder;
  Ref<GameObject> boy;
  std::vector<Ref<GameObject>> objects;
  // Remembers whether an object existed at the start, which tells "missing" (never there) from
  // "destroyed" (gone by the end). Runs parallel to objects and story.objects.
  std::vector<bool> found;

  void Begin() {
    for (const auto& named : story.objects) {
      GameObject* go = FindNamed(named.first);
      objects.emplace_back(go);
      found.push_back(go != nullptr);
    }
  }
  void Observe() {
    // Looked up again in each frame until there is a boy, so he may turn up after the level
    // starts.
    if (!boy) boy = GameObject::FindWithTag("Player");
    if (!boy) return;
    if (auto state = StoryState::Of(*boy)) recorder.Observe(*state, Time::timeAsDouble);
  }
  std::vector<std::string> EndStates() const {
    std::vector<std::string> states;
    for (size_t i = 0; i < objects.size(); ++i) {
      GameObject* go = objects[i].get();
      if (!found[i]) states.emplace_back("missing");
      else if (!go || go->destroyRequested()) states.emplace_back("destroyed");
      else states.push_back(StoryState::Of(*go).value_or("present"));
    }
    return states;
  }
};

// The label of a level played from its file: "LEVEL 3" for levels/level03.json, else its name.
std::string LevelLabel(const std::string& file) {
  const std::string stem = std::filesystem::path(file).stem().string();
  // Walks back over the trailing digits: in "level03" it stops at 5, and "03" becomes 3.
  size_t digits = stem.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) --digits;
  // At most nine digits are converted, which always fits an int; a longer number falls through to
  // the plain name.
  if (digits < stem.size() && stem.size() - digits < 10) return "LEVEL " + std::to_string(std::stoi(stem.substr(digits)));
  return "LEVEL " + stem;
}

// Ends a run whose boy still hangs a while after the scripted input ran out.
struct HangingLimit {
  double after = -1;
  double inputDoneAt = -1;  // game time the input ran out

  bool GaveUp(const StoryWatch& watch) {
    if (after < 0) return false;
    const auto* script = dynamic_cast<const ScriptedInput*>(Input::backend());
    // With no scripted input at all, the input counts as finished from the first call.
    if (script && !script->finished()) return false;
    // Set once, so the wait runs from the end of the input. With after = 5 and input done at 3.0,
    // a boy who is hanging at 8.0 ends the run.
    if (inputDoneAt < 0) inputDoneAt = Time::timeAsDouble;
    const auto& steps = watch.recorder.steps();
    return !steps.empty() && steps.back().state == "Hanging" && Time::timeAsDouble - inputDoneAt >= after;
  }
};

}  // namespace

void LevelRun::AddReportField(std::string key, ReportField field) {
  ReportFields().emplace_back(std::move(key), std::move(field));
}

LevelRunResult LevelRun::Play(RunOptions run, const LevelRunOptions& options) {
  if (run.frames < 0 && run.seconds < 0) run.seconds = kDefaultSeconds;
  // Stored before Runner::Start, because LevelManager chooses its level from this value.
  if (options.level > 0) Prefs::SetUserLev(options.level);

  // Straight into play, as after the splash and the privacy notice.
  UIManager::SplashShown = true;
  PrivacyPolicyManager::skipNotice = true;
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
  // The handlers write to the local r, so they must be removed before Play returns.
  const int wonToken = game->OnLevelCompleted.Add([&r] { r.result = "won"; });
  const int lostToken = game->OnLevelFailed.Add([&r] { r.result = "lost"; });
  bool started = false;
  StoryWatch watch{options.story, {}, {}, {}, {}};
  const bool tail = !options.story.empty();
  double endedAt = -1;
  HangingLimit hanging{options.stopHangingAfter};
  // The callback returns true to stop the run; the limits in run can end it earlier.
  r.frames = Runner::RunFrames(run, [&] {
    if (!started) {  // the level is in place after the first frame
      started = true;
      watch.Begin();
      if (!options.levelFile.empty() && LevelManager::Instance) {
        // The stored level number says nothing about a level played from its file.
        const std::string label = LevelLabel(options.levelFile);
        if (Text* t = LevelManager::Instance->gameplayLevelTxt) t->text = label;
        if (Text* t = LevelManager::Instance->mainmenuLevelTxt) t->text = label;
      }
      if (GameManager::Instance) GameManager::Instance->StartGame();
    }
    watch.Observe();
    if (r.result == "running") return hanging.GaveUp(watch);
    // Keeps the first moment the level was seen to be over; later frames of the tail do not move
    // it.
    if (endedAt < 0) endedAt = Time::unscaledTimeAsDouble;
    // Without a story the run stops in the frame that ended the level. With one, a level won at
    // 12.0 plays on until 13.0; the tiny margin keeps rounding from adding a frame.
    return !tail || Time::unscaledTimeAsDouble + 1e-9 >= endedAt + kStoryTailSeconds;
  });

  // The reference is checked because the manager may be gone by now.
  if (watched) {
    watched->OnLevelCompleted.Remove(wonToken);
    watched->OnLevelFailed.Remove(lostToken);
  }
  // Comes after the handlers are removed, so raising the level end cannot change the result any
  // more.
  if (options.endLevel && r.result != "running" && GameManager::Instance) {
    GameManager::Instance->LevelEnded(r.result == "won");
    r.levelEnded = true;
  }
  // The time of the win or loss, without the story tail that followed it.
  r.seconds = endedAt >= 0 ? endedAt : Time::unscaledTimeAsDouble;
  r.story = watch.recorder.steps();
  // A run stopped from outside (a screenshot taken, the window closed) has no whole story to check.
  const bool cutShort = Application::quitRequested && r.result == "running";
  if (tail && !cutShort)
    if (auto failure = options.story.FirstFailure(r.story, Time::timeAsDouble, watch.EndStates()))
      r.storyFailure = (options.storyName.empty() ? std::string("replay") : options.storyName) + ": " + *failure;
  // Read after LevelEnded, so the report shows whatever it changed in the preferences.
  r.storedLevel = Prefs::UserLev();
  r.stageId = Prefs::StageId();
  if (LevelManager::Instance) r.isPrisonLevel = LevelManager::Instance->isPrisonLevel;
  for (const auto& [key, field] : ReportFields())
    if (auto value = field()) r.extra.emplace_back(key, *value);
  return r;
}

std::string LevelRun::ReportJson(const LevelRunResult& r) {
  nlohmann::ordered_json j;
  j["result"] = r.result;
  j["seconds"] = r.seconds;
  j["frames"] = r.frames;
  j["storedLevel"] = r.storedLevel;
  j["stageId"] = r.stageId;
  j["isPrisonLevel"] = r.isPrisonLevel;
  j["levelEnded"] = r.levelEnded;
  // A registered field with the same key as one above replaces that value.
  for (const auto& [key, value] : r.extra) j[key] = value;
  if (!r.story.empty()) {
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    // Each step becomes a two-element array, such as ["Hanging", 0.5].
    for (const StoryStep& s : r.story) steps.push_back({s.state, s.time});
    j["story"] = steps;
  }
  if (r.storyFailure) j["storyFailure"] = *r.storyFailure;
  return j.dump(2);
}

bool LevelRun::WriteReport(const LevelRunResult& result, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  out << ReportJson(result) << '\n';
  return static_cast<bool>(out);
}
