#pragma once
// A pit (lava, a hole): the boy dies touching it (his own rule); a hazard body that falls in is
// switched off and comes to rest.
#include "engine/Engine.h"

class Pit : public Component {
 public:
  void OnCollisionEnter(const Collision& collision) override;
};
