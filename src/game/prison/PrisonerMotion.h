#pragma once
// The prisoner's (and the rescued character's) procedural animation, read from the nearest
// animator at or above it: a gentle sway in "prisoner_idle", the right arm waving in
// "prisoner_wave", both arms up and a hop in "prisoner_cheer". Other motions leave the pose.
#include <string>

#include "engine/Engine.h"

template <class T>
class Reflector;
class Animator;

class PrisonerMotion : public Component {
 public:
  Ref<Animator> animator;  // unset: the first animator found upwards
  Ref<Transform> body;
  Ref<Transform> armL;
  Ref<Transform> armR;

  struct Pose {
    float armL = 0;  // degrees about z: positive lifts the arm sideways and up
    float armR = 0;
    float lift = 0;  // the body's rise
    float sway = 0;  // degrees about z of the body
  };
  static Pose Evaluate(const std::string& motion, float seconds);

  static void Reflect(Reflector<PrisonerMotion>& r);
  void Start() override;
  void Update() override;

 private:
  Vector3 bodyRest_;
};
