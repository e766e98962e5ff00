#pragma once
// Stand-in for the end-of-level screens until the game UI exists: starts play the way the main
// menu's play control will, and two seconds after a win or a loss raises the level end and
// reloads the scene, so the windowed game goes from level to level. It does nothing in headless
// runs, whose level run drives play itself. The UI issue removes this component from game.json.
#include "engine/Engine.h"

class EndOfLevelStandIn : public Component {
 public:
  float delay = 2.0f;
  static void Reflect(Reflector<EndOfLevelStandIn>& r);

  void Start() override;
  void OnDestroy() override;

 private:
  void Won();
  void Lost();
  IEnumerator EndAfterDelay(bool completed);
  bool ending_ = false;
};
