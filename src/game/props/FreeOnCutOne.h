#pragma once
// A prop on one rope: once the rope is cut it lets go and raises OnFree, which level data wires
// to whatever should happen then (often DetatchJointComponent, to drop the prop off its joint).
#include "engine/data/SceneEvent.h"
#include "game/props/RopeWatch.h"

class FreeOnCutOne : public OneRopeWatch {
 public:
  SceneEvent OnFree;

  static void Reflect(Reflector<FreeOnCutOne>& r);
  void Update() override;
  // Destroys the joint on this object, if there is one.
  void DetatchJointComponent();
};
