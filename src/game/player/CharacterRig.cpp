/*
 * Turns the animator's current state into offsets for seven bones and eases the bones towards them
 * each frame. Awake stores the rest pose, which later offsets are applied on top of; Update then
 * matches the limb colliders to their bodies, reads the state, gets a pose from Evaluate and
 * passes it to the blender. Evaluate keeps nothing between calls, so smooth changes between
 * motions come from the blender alone.
 */
#include "game/player/CharacterRig.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "game/player/Character.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

namespace {

constexpr float kTau = 2.0f * Mathf::PI;

// Takes whole cycles, not radians: 0.25 gives 1, 0.5 gives 0. Dividing seconds by a number
// therefore makes that number the period.
float Wave(float cycles) { return std::sin(kTau * cycles); }

}  // namespace

void CharacterRig::Reflect(Reflector<CharacterRig>& r) {
  r.Field("animator", &CharacterRig::animator)
      .Field("character", &CharacterRig::character)
      .Field("hips", &CharacterRig::hips)
      .Field("spine", &CharacterRig::spine)
      .Field("head", &CharacterRig::head)
      .Field("armL", &CharacterRig::armL)
      .Field("armR", &CharacterRig::armR)
      .Field("legL", &CharacterRig::legL)
      .Field("legR", &CharacterRig::legR)
      .Field("blendSpeed", &CharacterRig::blendSpeed);
}
HW_REGISTER_COMPONENT(CharacterRig)

// His left is +x (he faces -z). A positive turn about x swings a hanging limb forward and tips
// an upright one back; a positive turn about z lifts the left arm sideways, a negative one the
// right arm.
CharacterRig::Pose CharacterRig::Evaluate(const std::string& motion, float seconds, float normalizedTime,
                                          int idleIndex) {
  // Offsets start at zero, so a branch sets just the bones it moves and the others ease back to
  // rest.
  Pose p{};
  if (motion == "hang") {
    // At 0.4 s this is a quarter cycle, s is 1 and the arms stand at 170 and -170 degrees.
    const float s = Wave(seconds / 1.6f);
    p.armL = {0, 0, 165 + 5 * s};
    p.armR = {0, 0, -165 - 5 * s};
    p.legL = {12 * Wave(seconds / 1.2f), 0, 6};
    p.legR = {-12 * Wave(seconds / 1.2f), 0, -6};
    p.spine = {4 * s, 0, 0};
    p.head = {15, 0, 8 * Wave(seconds / 2.0f)};
  } else if (motion == "fall") {
    const float w = seconds / 0.5f;
    p.armL = {0, 0, 130 + 35 * Wave(w)};
    // A quarter cycle ahead of the left arm, so the two flail out of step: at w = 0 the left is at
    // 130, the right at -165.
    p.armR = {0, 0, -130 - 35 * Wave(w + 0.25f)};
    p.legL = {35 * Wave(w), 0, 10};
    p.legR = {-35 * Wave(w), 0, -10};
    p.spine = {10, 0, 0};
    p.head = {20, 0, 0};
  } else if (motion == "land") {
    const float u = Mathf::Clamp01(normalizedTime);
    // Starts at 1 and dies away quickly: halfway through it is 0.25, so the hips are 0.045 down.
    // The clamp keeps a finished landing upright.
    const float squash = (1 - u) * (1 - u);
    p.hipsOffset = {0, -0.18f * squash, 0};
    p.spine = {-30 * squash, 0, 0};
    p.head = {15 * squash, 0, 0};
    p.armL = {-20 * squash, 0, 35 * squash};
    p.armR = {-20 * squash, 0, -35 * squash};
    p.legL = {25 * squash, 0, 4};
    p.legR = {-20 * squash, 0, -4};
  } else if (motion == "run") {
    const float s = Wave(normalizedTime);
    p.legL = {40 * s, 0, 0};
    p.legR = {-40 * s, 0, 0};
    // Each arm swings against the leg on its own side.
    p.armL = {-40 * s, 0, 8};
    p.armR = {40 * s, 0, -8};
    p.spine = {-10, 6 * s, 0};
    p.head = {5, -6 * s, 0};
    // Bobs twice per stride: highest as the legs pass each other, zero at full swing.
    p.hipsOffset = {0, 0.06f * std::fabs(std::cos(kTau * normalizedTime)), 0};
  } else if (motion == "dance") {
    const float s = Wave(normalizedTime);
    // Negative halves are cut off, giving two hops per clip with a pause on the ground after each.
    const float hop = std::max(0.0f, Wave(2 * normalizedTime));
    p.armL = {0, 0, 150 + 20 * Wave(2 * normalizedTime)};
    // The swing has the same sign as the left arm's, so both arms sway to one side instead of
    // mirroring.
    p.armR = {0, 0, -150 + 20 * Wave(2 * normalizedTime)};
    p.hips = {0, 0, 8 * s};
    p.hipsOffset = {0.08f * s, 0.1f * hop, 0};
    p.spine = {0, 0, -6 * s};
    p.head = {8, 0, 10 * Wave(normalizedTime + 0.25f)};
    p.legL = {20 * std::max(0.0f, s), 0, 6};
    p.legR = {20 * std::max(0.0f, -s), 0, -6};
  } else if (motion == "idle") {
    // Breathing runs on seconds, whatever the clip's length; the variations below run on clip
    // progress, so they fit whole cycles into a clip.
    const float breath = Wave(seconds / 2.0f);
    p.spine = {2 * breath, 0, 0};
    p.armL = {0, 0, 4 + 2 * breath};
    p.armR = {0, 0, -4 - 2 * breath};
    if (idleIndex == 1) {  // looks around
      p.head = {0, 40 * Wave(normalizedTime), 0};
    } else if (idleIndex == 2) {  // waves at the player
      p.armR = {0, 0, -150 + 20 * Wave(4 * normalizedTime)};
      p.head = {0, 0, -6};
    }
  }
  return p;
}

std::array<Transform*, CharacterRig::kBones> CharacterRig::Bones() const {
  return {hips.get(), spine.get(), head.get(), armL.get(), armR.get(), legL.get(), legR.get()};
}

void CharacterRig::Awake() {
  blend_.Capture(Bones());
  SyncLimbColliders();
}

void CharacterRig::SyncLimbColliders() {
  if (!character) return;
  const auto& limbs = character->ragdollRBs;
  // Only grows, so each cache keeps its limb's index.
  if (limbColliders_.size() < limbs.size()) limbColliders_.resize(limbs.size());
  for (std::size_t i = 0; i < limbs.size(); ++i) {
    Rigidbody* limb = limbs[i].get();
    if (!limb) continue;
    const bool simulated = !limb->isKinematic();
    for (Collider* c : limbColliders_[i].Get(limb->gameObject()))
      if (c->enabled() != simulated) c->SetEnabled(simulated);
  }
}

void CharacterRig::Update() {
  // Runs before the early return, so colliders still follow their bodies when the animator is
  // missing or disabled.
  SyncLimbColliders();
  if (!blend_.captured() || !animator || !animator->isActiveAndEnabled()) return;
  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
  const int idleIndex = animator->HasParameter("IdleIndex") ? static_cast<int>(animator->GetFloat("IdleIndex")) : 0;
  const Pose pose = Evaluate(state.motion, state.normalizedTime * state.length, state.normalizedTime, idleIndex);
  // Must keep the order of Bones(): the blender pairs them by index and moves the first one by
  // hipsOffset.
  const std::array<Vector3, kBones> target = {pose.hips, pose.spine, pose.head, pose.armL,
                                              pose.armR, pose.legL, pose.legR};
  blend_.Apply(Bones(), target, pose.hipsOffset, blendSpeed);
}
