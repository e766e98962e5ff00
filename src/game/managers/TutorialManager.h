#pragma once
// The tutorial's interface as the play flow calls it. The tutorial itself (the hand over the cut
// points, the hint button) is not built yet: no scene holds a TutorialManager, so the play flow
// skips these calls. The operations are virtual so the tutorial can be observed in tests.
#include "engine/Engine.h"

class TutorialManager : public Component {
 public:
  static inline Ref<TutorialManager> Instance;

  virtual void SetupTutorial() {}
  virtual void ShowToturial() {}
  // A timed routine; the caller starts it on its own component.
  virtual IEnumerator ShowHintBtnToturial();
};
