/*
 * Runs one attempt at a level from start to win or loss. StartGame opens the attempt, and the
 * first call of LevelCompleted or LevelFailed closes it; a single flag makes repeated calls
 * harmless to the listeners. Pausing and resuming work through the cutter alone and leave that
 * flag as it is.
 */
#include "game/managers/GameManager.h"

#include "engine/data/Reflect.h"
#include "game/addons/Prefs.h"
#include "game/managers/TutorialManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/rope/TQCutter.h"
#include "game/addons/SingleInstance.h"

using AddOns::Prefs;
using VantorelMonetization::EventsTracking::EventsTracker;

void GameManager::Reflect(Reflector<GameManager>& r) {
  r.Field("cutter", &GameManager::cutter)
      .Field("ropesConatinerTrans", &GameManager::ropesConatinerTrans)
      .Method("StartGame", &GameManager::StartGame)
      .Method("StartToturial", &GameManager::StartToturial)
      .Method("ActivateCutter", &GameManager::ActivateCutter)
      .Method("PauseGame", &GameManager::PauseGame)
      .Method("ResumeGame", &GameManager::ResumeGame)
      .Method("LevelCompleted", &GameManager::LevelCompleted)
      .Method("LevelFailed", &GameManager::LevelFailed);
}

void GameManager::Awake() {
  AddOns::ClaimInstance(Instance, this);
  Application::targetFrameRate = 60;
}

void GameManager::StartGame() {
  if (isGameRunning_) return;
  // Listeners run while IsGameRunning is still false, and the cutter is switched on after them.
  OnGameStart.Invoke();
  isGameRunning_ = true;
  if (cutter) cutter->Activate();
  StartToturial();
  if (EventsTracker::Instance)
    EventsTracker::Instance->TrackLevelProgressionStatus(LevelProgStatusType::Start,
                                                         Prefs::StageId(), "none", "none", "main");
}

void GameManager::StartToturial() {
  TutorialManager* tutorial = TutorialManager::Instance;
  if (!tutorial) return;
  // Level 1 shows the tutorial at once, and level 3 runs the hint button tutorial as a coroutine
  // on this component. Other levels show nothing.
  const int level = Prefs::UserLev();
  if (level == 1)
    tutorial->ShowToturial();
  else if (level == 3)
    StartCoroutine(tutorial->ShowHintBtnToturial());
}

void GameManager::ActivateCutter() {
  if (cutter) cutter->Activate();
}

void GameManager::PauseGame() {
  if (cutter) cutter->Deactivate();
}

void GameManager::ResumeGame() {
  if (cutter) cutter->Activate();
}

void GameManager::LevelCompleted() {
  // Done before the running check, so the cutter goes off even when the attempt has already ended.
  if (cutter) cutter->Deactivate();
  if (!isGameRunning_) return;  // only the first win or loss of an attempt counts
  // Listeners still see IsGameRunning as true, because the flag drops after they return.
  OnLevelCompleted.Invoke();
  isGameRunning_ = false;
}

void GameManager::LevelFailed() {
  if (cutter) cutter->Deactivate();
  if (!isGameRunning_) return;
  OnLevelFailed.Invoke();
  isGameRunning_ = false;
}

// Passes the result on without touching the running flag; LevelManager listens to it to save
// progress.
void GameManager::LevelEnded(bool isCompleted) { OnLevelEnd.Invoke(isCompleted); }

// Without a cutter the answer is false.
bool GameManager::FirstCut() const { return cutter && cutter->firstCut; }

HW_REGISTER_COMPONENT(GameManager)
