#pragma once
// The reward character on the prison complete panel: shows the current prison level's entry
// in place of the reward that flew to the panel's slot.
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;

class CompletePanelCharacter : public Component {
 public:
  static constexpr float kChangeDelay = 0.3f;
  std::vector<Ref<GameObject>> characterSkins;  // indexed by the prison level's indexLevel

  static void Reflect(Reflector<CompletePanelCharacter>& r);
  void Start() override;
  void ChangeSkin();
};
