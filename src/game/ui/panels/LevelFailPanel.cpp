/*
 * Hands the skip button's transform to PulseButton::AfterPopIn on Start, and does nothing when no
 * button is wired.
 */
#include "game/ui/panels/LevelFailPanel.h"

#include "engine/data/Reflect.h"
#include "game/ui/PulseButton.h"

void LevelFailPanel::Reflect(Reflector<LevelFailPanel>& r) { r.Field("skipLevelBtn", &LevelFailPanel::skipLevelBtn); }
HW_REGISTER_COMPONENT(LevelFailPanel)

void LevelFailPanel::Start() {
  if (skipLevelBtn) PulseButton::AfterPopIn(skipLevelBtn->transform());
}
