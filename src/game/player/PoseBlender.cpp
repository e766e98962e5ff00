/*
 * Eases bones from a captured rest pose towards offsets given per bone. Capture must come first,
 * since Apply goes no further than the rotations it stored.
 */
#include "game/player/PoseBlender.h"

#include <cmath>

#include "physics/Rigidbody.h"

bool PoseBlender::Simulated(size_t bone, Transform* t) {
  if (bodies_.size() <= bone) bodies_.resize(bone + 1);
  const Rigidbody* body = bodies_[bone].Get(t->gameObject());
  return body && !body->isKinematic();
}

void PoseBlender::Capture(std::span<Transform* const> bones) {
  rest_.assign(bones.size(), Quaternion::identity);
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i]) rest_[i] = bones[i]->localRotation();
  current_ = rest_;
  rootRest_ = !bones.empty() && bones[0] ? bones[0]->localPosition() : Vector3::zero;
  captured_ = true;
}

void PoseBlender::Apply(std::span<Transform* const> bones, std::span<const Vector3> target,
                        const Vector3& rootOffset, float blendSpeed) {
  // Exponential easing keeps the pace independent of frame rate: speed 12 at 1/60 s covers about
  // 18% of the remaining way.
  const float follow = 1.0f - std::exp(-blendSpeed * Time::deltaTime);
  for (size_t i = 0; i < bones.size() && i < rest_.size(); ++i) {
    Transform* bone = bones[i];
    if (!bone || Simulated(i, bone)) continue;
    // Eases from the stored rotation, not the bone's actual one, which physics may have changed.
    current_[i] = Quaternion::Slerp(current_[i], rest_[i] * Quaternion::Euler(target[i]), follow);
    bone->SetLocalRotation(current_[i]);
  }
  rootOffset_ = Vector3::Lerp(rootOffset_, rootOffset, follow);
  if (!bones.empty() && bones[0] && !Simulated(0, bones[0])) bones[0]->SetLocalPosition(rootRest_ + rootOffset_);
}
