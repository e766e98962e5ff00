/*
 * The base hint routine finishes at once, without waiting or showing anything.
 */
#include "game/managers/TutorialManager.h"

IEnumerator TutorialManager::ShowHintBtnToturial() { co_return; }
