#include "game/prison/CompletePanelCharacter.h"

#include "engine/data/Reflect.h"
#include "game/PrisonLevelData.h"
#include "game/managers/LevelManager.h"
#include "game/prison/PrisonController.h"

void CompletePanelCharacter::Reflect(Reflector<CompletePanelCharacter>& r) {
  r.Field("characterSkins", &CompletePanelCharacter::characterSkins).Method("ChangeSkin", &CompletePanelCharacter::ChangeSkin);
}
HW_REGISTER_COMPONENT(CompletePanelCharacter)

void CompletePanelCharacter::Start() { Invoke(&CompletePanelCharacter::ChangeSkin, kChangeDelay); }

void CompletePanelCharacter::ChangeSkin() {
  for (auto& s : characterSkins)
    if (s) s->SetActive(false);
  LevelManager* levels = LevelManager::Instance;
  GameObject* prison = levels ? levels->currPrisonLevel.get() : nullptr;
  PrisonLevelData* data = prison ? prison->GetComponent<PrisonLevelData>() : nullptr;
  if (!data) return;
  const int i = data->indexLevel;
  if (i < 0 || i >= static_cast<int>(characterSkins.size()) || !characterSkins[i]) return;
  characterSkins[i]->SetActive(true);
  // The panel's character takes the place of a reward that already flew to the slot (one still
  // on its way goes when it lands).
  for (PrisonController* cage : FindObjectsOfType<PrisonController>())
    if (cage->skinArrived()) cage->HideFlownSkins();
}
