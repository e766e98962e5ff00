#pragma once
// The cage's procedural animation: its animator keeps the states, this swings the door open
// while it plays "cage_door_open" (and keeps it open after), and fades every mesh of the cage,
// prisoner included, while it plays "cage_fade".
#include <memory>
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;
class Animator;
class Material;

class CageMotion : public Component {
 public:
  Ref<Animator> animator;
  Ref<Transform> door;     // turns about its own y axis (the hinge side)
  float openAngle = -115;  // degrees once fully open

  static void Reflect(Reflector<CageMotion>& r);
  void Update() override;
  float opened() const { return opened_; }
  float alpha() const { return alpha_; }

 private:
  void SetAlpha(float a);
  float opened_ = 0;
  float alpha_ = 1;
  std::vector<std::shared_ptr<Material>> faded_;  // own copies, made when the fade starts
};
