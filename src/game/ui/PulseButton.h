#pragma once
// The attention pulse of the end panels' main buttons: once the button's pop-in has settled on
// a scale of exactly one, wait half a second, then breathe to 1.1 and back for ever.
#include "engine/Engine.h"

struct PulseButton {
  // A routine for the caller's component; ends when the pulse has started (or the button is gone).
  static IEnumerator AfterPopIn(Ref<Transform> button);
};
