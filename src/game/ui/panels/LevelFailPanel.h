#pragma once
// The level-failed screen's own behaviour: the skip-level button pulses once it has popped in.
// Its buttons are handled by UIManager.
#include "engine/Engine.h"

class LevelFailPanel : public Component {
 public:
  Ref<GameObject> skipLevelBtn;

  static void Reflect(Reflector<LevelFailPanel>& r);
  void Start() override;
};
