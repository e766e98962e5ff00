#pragma once
// Procedural motion for enemies built from primitives. The animator only keeps states and
// flags; this reads the motion of the state it plays ("idle", "walk", "fall", "land", "shoot",
// "attack", "eat") and poses the bones, easing from one pose into the next. A four-legged rig
// (the bear) uses the arm bones as front legs. Bones whose body is simulated (after death) are
// left to physics.
#include <array>
#include <string>

#include "engine/Engine.h"
#include "game/player/PoseBlender.h"

template <class T>
class Reflector;
class Animator;

class EnemyRig : public Component {
 public:
  Ref<Animator> animator;
  Ref<Transform> body, head, armL, armR, legL, legR;
  bool fourLegged = false;
  float blendSpeed = 14;  // per second

  // Euler offsets from the rest pose per bone, and how far the body moves.
  struct Pose {
    Vector3 body, head, armL, armR, legL, legR;
    Vector3 bodyOffset;
  };
  static Pose Evaluate(const std::string& motion, float seconds, float normalizedTime, bool fourLegged);

  static void Reflect(Reflector<EnemyRig>& r);
  void Awake() override;
  void Update() override;

 private:
  static constexpr int kBones = 6;
  std::array<Transform*, kBones> Bones() const;

  PoseBlender blend_;
};
