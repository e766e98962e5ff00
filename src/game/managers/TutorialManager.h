#pragma once
// The tutorial lives in its own folder; the play flow includes it from here.
#include "game/tutorial/TutorialManager.h"
