/*
 * Moves a windowed game from one level to the next. Start subscribes to the win and loss events
 * and begins play; either event starts a coroutine that waits, raises the level end and reloads
 * the active scene.
 */
#include "game/ui/EndOfLevelStandIn.h"

#include "engine/data/Reflect.h"
#include "game/managers/GameManager.h"

void EndOfLevelStandIn::Reflect(Reflector<EndOfLevelStandIn>& r) { r.Field("delay", &EndOfLevelStandIn::delay); }
HW_REGISTER_COMPONENT(EndOfLevelStandIn)

void EndOfLevelStandIn::Start() {
  if (Application::headless || !GameManager::Instance) return;
  GameManager::Instance->OnLevelCompleted.Add(this, &EndOfLevelStandIn::Won);
  GameManager::Instance->OnLevelFailed.Add(this, &EndOfLevelStandIn::Lost);
  // Comes after the subscriptions, so a result raised early is not missed.
  GameManager::Instance->StartGame();
}

void EndOfLevelStandIn::OnDestroy() {
  if (!GameManager::Instance) return;
  GameManager::Instance->OnLevelCompleted.Remove(this, &EndOfLevelStandIn::Won);
  GameManager::Instance->OnLevelFailed.Remove(this, &EndOfLevelStandIn::Lost);
}

void EndOfLevelStandIn::Won() {
  if (!ending_) StartCoroutine(EndAfterDelay(true));
}

void EndOfLevelStandIn::Lost() {
  if (!ending_) StartCoroutine(EndAfterDelay(false));
}

IEnumerator EndOfLevelStandIn::EndAfterDelay(bool completed) {
  // Blocks a second ending if another win or loss arrives during the wait.
  ending_ = true;
  co_await WaitForSeconds(delay);
  if (GameManager::Instance) GameManager::Instance->LevelEnded(completed);
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}
