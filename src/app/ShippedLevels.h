#pragma once
// Without a display the game cannot be played, so it shows what it can instead: every shipped
// level played headless with its solution replay, one line per level and a screenshot of each.
#include "engine/runtime/Runner.h"

// Returns 0 when every level was won by its replay.
int PlayShippedLevels(RunOptions run);
