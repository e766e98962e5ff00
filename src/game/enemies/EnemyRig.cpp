/*
 * Computes a limb pose from a motion name and the animator's clock, then eases the bones toward
 * it. Evaluate depends on nothing but its arguments; Awake records the bones once, and Update
 * feeds the current state through Evaluate into the blender. Without a capture, or with the
 * animator missing or disabled, Update leaves the bones alone. An unknown motion name yields
 * all-zero offsets, which is the rest pose.
 */
#include "game/enemies/EnemyRig.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"

namespace {

// One full swing per unit: 0 at 0, 1 at 0.25, 0 at 0.5, -1 at 0.75.
float Wave(float cycles) { return std::sin(2.0f * Mathf::PI * cycles); }

}  // namespace

void EnemyRig::Reflect(Reflector<EnemyRig>& r) {
  r.Field("animator", &EnemyRig::animator)
      .Field("body", &EnemyRig::body)
      .Field("head", &EnemyRig::head)
      .Field("armL", &EnemyRig::armL)
      .Field("armR", &EnemyRig::armR)
      .Field("legL", &EnemyRig::legL)
      .Field("legR", &EnemyRig::legR)
      .Field("fourLegged", &EnemyRig::fourLegged)
      .Field("blendSpeed", &EnemyRig::blendSpeed);
}
HW_REGISTER_COMPONENT(EnemyRig)

// A gunman faces -z: a positive turn about x swings a hanging limb forward. The bear walks
// along its +x: its legs swing about z.
EnemyRig::Pose EnemyRig::Evaluate(const std::string& motion, float seconds, float normalizedTime, bool fourLegged) {
  Pose p{};
  // Clamped for motions that play once and settle; the gaits use the raw time, which may run past
  // 1 because the sine repeats.
  const float u = Mathf::Clamp01(normalizedTime);
  if (fourLegged) {
    if (motion == "idle") {
      p.body = {0, 0, 2 * Wave(seconds / 2.4f)};
      p.head = {0, 10 * Wave(seconds / 3.0f), -4 + 4 * Wave(seconds / 2.4f)};
    } else if (motion == "walk" || motion == "attack") {
      const float speed = motion == "attack" ? 2.0f : 1.0f;
      const float s = Wave(normalizedTime * speed);
      const float swing = motion == "attack" ? 40.0f : 25.0f;
      // Diagonal legs move together: a quarter into the walk s is 1, so armL and legR are at 25
      // and the other two at -25.
      p.armL = {0, 0, swing * s};
      p.legR = {0, 0, swing * s};
      p.armR = {0, 0, -swing * s};
      p.legL = {0, 0, -swing * s};
      p.bodyOffset = {0, 0.05f * std::fabs(Wave(normalizedTime * speed)), 0};
      if (motion == "attack") {
        p.head = {0, 0, -15};  // head low, charging
        p.body = {0, 0, -6};
      }
    } else if (motion == "fall") {
      p.armL = p.armR = {0, 0, 30};
      p.legL = p.legR = {0, 0, -30};
      p.head = {0, 0, 10};
    } else if (motion == "land") {
      // Deepest at the start and easing out: u = 0 lowers the body 0.15, u = 0.5 only 0.0375, u =
      // 1 nothing.
      const float squash = (1 - u) * (1 - u);
      p.bodyOffset = {0, -0.15f * squash, 0};
      p.head = {0, 0, -10 * squash};
    } else if (motion == "eat") {
      p.body = {0, 0, -8};
      p.head = {0, 0, -30 + 12 * Wave(normalizedTime * 2)};
      p.armL = {0, 0, 10};
    }
    return p;
  }
  if (motion == "idle") {
    const float breath = Wave(seconds / 2.0f);
    p.body = {2 * breath, 0, 0};
    p.head = {0, 25 * Wave(seconds / 4.0f), 0};  // keeps watch
    p.armR = {70, 0, 0};  // gun held ready
    p.armL = {45, 0, -15};
  } else if (motion == "walk") {
    const float s = Wave(normalizedTime);
    p.legL = {30 * s, 0, 0};
    p.legR = {-30 * s, 0, 0};
    p.armR = {70, 0, 0};
    p.armL = {45 + 10 * s, 0, -15};
    // The body is highest as the legs pass and lowest at full stride, where the cosine is 0.
    p.bodyOffset = {0, 0.04f * std::fabs(std::cos(Mathf::PI * 2 * normalizedTime)), 0};
  } else if (motion == "fall") {
    const float w = seconds / 0.5f;
    p.armL = {0, 0, 120 + 20 * Wave(w)};
    p.armR = {0, 0, -120 - 20 * Wave(w)};
    p.legL = {25 * Wave(w), 0, 0};
    p.legR = {-25 * Wave(w), 0, 0};
  } else if (motion == "land") {
    const float squash = (1 - u) * (1 - u);
    p.bodyOffset = {0, -0.15f * squash, 0};
    p.body = {-20 * squash, 0, 0};
    p.legL = {25 * squash, 0, 0};
    p.legR = {-20 * squash, 0, 0};
  } else if (motion == "shoot") {
    // Aim straight ahead and kick back with each shot.
    const float kick = std::max(0.0f, 1.0f - 6.0f * u);
    // The kick fades over the first sixth of the motion: the right arm is at 65 for u = 0, 77.5
    // for u = 1/12 and 90 from u = 1/6 on.
    p.armR = {90 - 25 * kick, 0, 0};
    p.armL = {85 - 20 * kick, 0, -25};
    p.body = {-6 * kick, 0, 0};
    p.head = {-5, 0, 0};
  }
  return p;
}

std::array<Transform*, EnemyRig::kBones> EnemyRig::Bones() const {
  return {body.get(), head.get(), armL.get(), armR.get(), legL.get(), legR.get()};
}

void EnemyRig::Awake() { blend_.Capture(Bones()); }

void EnemyRig::Update() {
  if (!blend_.captured() || !animator || !animator->isActiveAndEnabled()) return;
  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
  const Pose pose = Evaluate(state.motion, state.normalizedTime * state.length, state.normalizedTime, fourLegged);
  // Must keep the bone order of Bones(); the two lists are matched by index.
  const std::array<Vector3, kBones> target = {pose.body, pose.head, pose.armL, pose.armR, pose.legL, pose.legR};
  blend_.Apply(Bones(), target, pose.bodyOffset, blendSpeed);
}
