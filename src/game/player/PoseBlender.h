#pragma once
// The easing both procedural rigs share: each bone turns from its rest rotation towards an Euler
// offset, the first bone (hips or body) also moves by an eased offset, and a bone whose body is
// simulated (a ragdoll limb after death) is left to physics.
#include <span>
#include <vector>

#include "engine/Engine.h"

class Rigidbody;

class PoseBlender {
 public:
  // Takes the rest pose from the bones as they stand; missing bones rest at identity.
  void Capture(std::span<Transform* const> bones);
  bool captured() const { return captured_; }
  // One frame of easing at `blendSpeed` per second towards `target` (one offset a bone).
  void Apply(std::span<Transform* const> bones, std::span<const Vector3> target, const Vector3& rootOffset,
             float blendSpeed);

 private:
  bool Simulated(size_t bone, Transform* t);
  std::vector<ComponentCache<Rigidbody>> bodies_;  // each bone's, asked every frame
  std::vector<Quaternion> rest_;
  std::vector<Quaternion> current_;
  Vector3 rootRest_;
  Vector3 rootOffset_;
  bool captured_ = false;
};
