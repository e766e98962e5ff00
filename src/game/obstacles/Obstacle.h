#pragma once
// A hazard. For now only what the boy reads is here: whether it is armed. The hazard types, their
// motion and Activate/Deactivate are still to come with the hazards themselves.
#include "engine/Engine.h"

class Obstacle : public Component {
 public:
  bool active = false;  // armed: its "Obstacle" trigger volumes kill
};
