/*
 * Chooses and creates the level to play, and moves the player's progress on when it ends. Start
 * reads the stored level number, subscribes to GameManager's OnLevelEnd and calls LoadLevel, which
 * picks a test, prison or normal template. OnLevelEnded reports the result, advances the number
 * after a won normal level and stores it. The number keeps growing past the last template, and the
 * templates repeat.
 */
#include "game/managers/LevelManager.h"

#include <cstdint>

#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/addons/Prefs.h"
#include "game/addons/PrefsKeys.h"
#include "game/managers/GameManager.h"
#include "game/managers/TutorialManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "platform/store/PlayerPrefs.h"
#include "game/addons/SingleInstance.h"

using AddOns::Prefs;
using VantorelMonetization::EventsTracking::EventsTracker;
using VantorelMonetization::EventsTracking::TutorialStepType;

void LevelManager::Reflect(Reflector<LevelManager>& r) {
  r.Field("isTest", &LevelManager::isTest)
      .Field("testLevelNo", &LevelManager::testLevelNo)
      .Field("levels", &LevelManager::levels)
      .Field("prisonLevel", &LevelManager::prisonLevel)
      .Field("levelTrans", &LevelManager::levelTrans)
      .Field("mainmenuLevelTxt", &LevelManager::mainmenuLevelTxt)
      .Field("gameplayLevelTxt", &LevelManager::gameplayLevelTxt)
      .Field("ropeCutPrefab", &LevelManager::ropeCutPrefab);
}

void LevelManager::Awake() { AddOns::ClaimInstance(Instance, this); }

void LevelManager::Start() {
  // Awake has claimed Instance by now, so a second manager stops before it subscribes or creates a
  // level.
  if (Instance.get() != this) return;  // a duplicate on its way out
  if (GameManager* game = GameManager::Instance) {
    game->OnLevelEnd.Add(this, &LevelManager::OnLevelEnded);
    // Remembered so that OnDestroy unsubscribes from this very object, even if Instance refers to
    // another one by then.
    subscribedTo_ = game;
  }
  currLevelNo = Prefs::UserLev();
  // The remainder below needs a non-empty list, as dividing by zero is undefined.
  if (levels.empty()) {
    Debug::LogError("LevelManager: no level templates");
    return;
  }
  // With 10 templates, level 23 gives 3 and level 10 gives 0, which LoadLevel takes as the last
  // template.
  LoadLevel(currLevelNo % static_cast<std::int32_t>(levels.size()));
  if (TutorialManager* tutorial = TutorialManager::Instance) tutorial->SetupTutorial();
}

void LevelManager::OnDestroy() {
  if (GameManager* game = subscribedTo_) game->OnLevelEnd.Remove(this, &LevelManager::OnLevelEnded);
}

void LevelManager::LoadLevel(std::int32_t _stageId) {
  const auto n = static_cast<std::int32_t>(levels.size());
  // Test mode counts from 1, comes before the prison check and leaves the stored stage id alone.
  if (isTest) {
    if (testLevelNo < 1 || testLevelNo > n) {
      Debug::LogError("LevelManager: testLevelNo " + std::to_string(testLevelNo) + " is not a level");
      return;
    }
    currLevel = Instantiate(levels[testLevelNo - 1].get(), levelTrans.get());
    UpdateCurrLevelText();
    return;
  }
  UpdateCurrLevelText();
  const std::int32_t p = PlayerPrefs::GetInt(AddOns::PrefsKeys::PrisonLevelNo, 0);
  const bool prisonDue = PlayerPrefs::GetInt(AddOns::PrefsKeys::SpecialLevel, 0) == 1;
  // A due prison level whose stored index lies outside the list falls back to a normal level.
  if (!prisonDue || p < 0 || p >= static_cast<std::int32_t>(prisonLevel.size())) {
    // A stored level below 1 would index before the list; play it as the last level.
    if (_stageId < 1 || _stageId > n) _stageId = 0;
    if (_stageId != 0) {
      currLevel = Instantiate(levels[_stageId - 1].get(), levelTrans.get());
    } else {
      currLevel = Instantiate(levels[n - 1].get(), levelTrans.get());
      _stageId = n;
    }
    // Stores the template's number, from 1 to n, rather than the player's level: level 23 of 10
    // templates stores 3. Tracking calls read it back later. The prison branch does not store one,
    // so the earlier value stays.
    Prefs::SetStageId(_stageId);
    return;
  }
  currPrisonLevel = Instantiate(prisonLevel[p].get(), levelTrans.get());
  isPrisonLevel = true;
  // Replaces the number that UpdateCurrLevelText has just written; the main menu text keeps it.
  if (gameplayLevelTxt) gameplayLevelTxt->text = "PRISON LEVEL ";
}

void LevelManager::OnLevelEnded(bool isCompleted) {
  EventsTracker* tracker = EventsTracker::Instance;
  if (isCompleted) {
    if (tracker)
      tracker->TrackLevelProgressionStatus(LevelProgStatusType::Win, Prefs::StageId(), "none",
                                           "none", "main");
    // Read before SetUserLev below, so this is still the level that was stored while playing. Wins
    // at levels 1 to 3 count as tutorial steps, and level 3 also ends the tutorial.
    const int level = Prefs::UserLev();
    if (level >= 1 && level <= 3 && tracker) {
      tracker->TrackTutorialStepStatus(Prefs::StageId(), TutorialStepType::LevelComplete, level);
      if (level == 3) tracker->TrackEvent("tutorialEnded");
    }
    // The counter stops at its largest value rather than wrapping to a negative level.
    if (!isPrisonLevel && currLevelNo < INT32_MAX) ++currLevelNo;
  } else if (tracker) {
    tracker->TrackLevelProgressionStatus(LevelProgStatusType::Failed, Prefs::StageId(), "none",
                                         "none", "main");
  }
  // After a loss or a prison level the number is unchanged, so the same level comes up again.
  Prefs::SetUserLev(currLevelNo);
}

// Shows the player's running number, not the template's. Either text may be absent.
void LevelManager::UpdateCurrLevelText() {
  const std::string text = "LEVEL " + std::to_string(currLevelNo);
  if (mainmenuLevelTxt) mainmenuLevelTxt->text = text;
  if (gameplayLevelTxt) gameplayLevelTxt->text = text;
}

HW_REGISTER_COMPONENT(LevelManager)
