#pragma once
// The boy's procedural animation. His animator only keeps states and flags; this component
// reads the state it plays ("hang", "fall", "land", "run", "dance", "idle") and poses the limb
// bones to match, easing from one pose into the next. It also keeps the ragdoll limbs'
// colliders off while the limbs are carried kinematically, so they never push his own body;
// once a limb is simulated (at death) its colliders come on and it stops being posed.
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/player/PoseBlender.h"

template <class T>
class Reflector;
class Animator;
class Character;

class CharacterRig : public Component {
 public:
  Ref<Animator> animator;
  Ref<Character> character;
  Ref<Transform> hips, spine, head, armL, armR, legL, legR;
  float blendSpeed = 12;  // per second: how quickly a new pose is taken on

  // Offsets from the rest pose: Euler degrees per bone, and how far the hips move.
  struct Pose {
    Vector3 hips, spine, head, armL, armR, legL, legR;
    Vector3 hipsOffset;
  };
  // The pose of `motion` `seconds` into its state (`normalizedTime` clips in); idle variations
  // by `idleIndex`. Unknown motions give the rest pose.
  static Pose Evaluate(const std::string& motion, float seconds, float normalizedTime, int idleIndex);

  static void Reflect(Reflector<CharacterRig>& r);
  void Awake() override;
  void Update() override;

 private:
  static constexpr int kBones = 7;
  std::array<Transform*, kBones> Bones() const;
  void SyncLimbColliders();

  PoseBlender blend_;
  std::vector<ComponentsCache<Collider>> limbColliders_;  // by ragdoll limb, asked every frame
};
