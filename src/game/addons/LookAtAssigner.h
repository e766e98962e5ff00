#pragma once
// Makes a look-at constraint face the main camera a moment after creation, then goes away.
#include "engine/Engine.h"

namespace AddOns {

class LookAtAssigner : public Component {
 public:
  static void Reflect(Reflector<LookAtAssigner>& r);
  void Awake() override;
  // Points the constraint at the main camera, activates it and removes this component.
  void Assign();
};

}  // namespace AddOns
