/*
 * Each frame, Update turns the animator's current state into elapsed seconds, Evaluate maps the
 * motion name and those seconds to a pose, and the pose is written to the arm and body transforms.
 * Start has to run first, since it finds the animator and records the rest position that the
 * body's lift is added to. Evaluate keeps no state, so the same motion and time give the same
 * pose.
 */
#include "game/prison/PrisonerMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"

void PrisonerMotion::Reflect(Reflector<PrisonerMotion>& r) {
  r.Field("animator", &PrisonerMotion::animator)
      .Field("body", &PrisonerMotion::body)
      .Field("armL", &PrisonerMotion::armL)
      .Field("armR", &PrisonerMotion::armR);
}
HW_REGISTER_COMPONENT(PrisonerMotion)

namespace {
constexpr float kTau = 2.0f * Mathf::PI;
float Wave(float cycles) { return std::sin(kTau * cycles); }
}  // namespace

PrisonerMotion::Pose PrisonerMotion::Evaluate(const std::string& motion, float seconds) {
  Pose p;
  if (motion == "prisoner_idle") {
    // The right arm runs half a cycle behind the left, so they swing opposite ways: at 0.5 s the
    // left is at 16 degrees and the right at 8.
    p.armL = 12 + 4 * Wave(seconds / 2.0f);
    p.armR = 12 + 4 * Wave(seconds / 2.0f + 0.5f);
    p.sway = 3 * Wave(seconds / 2.4f);
  } else if (motion == "prisoner_wave") {
    p.armL = 15;
    p.armR = 150 + 25 * Wave(seconds * 2.2f);
    p.lift = 0.04f * std::max(0.0f, Wave(seconds * 1.1f));
    p.sway = -4 * Wave(seconds * 1.1f);
  } else if (motion == "prisoner_cheer") {
    // Clamping away the wave's negative half keeps the body at rest height between hops.
    const float hop = std::max(0.0f, Wave(seconds * 1.4f));
    p.armL = 150 + 15 * Wave(seconds * 2.8f);
    p.armR = 150 + 15 * Wave(seconds * 2.8f + 0.5f);
    p.lift = 0.25f * hop;
  }
  return p;
}

void PrisonerMotion::Start() {
  if (!animator) animator = GetComponentInParent<Animator>();
  if (body) bodyRest_ = body->localPosition();
}

void PrisonerMotion::Update() {
  if (!animator || !animator->isActiveAndEnabled()) return;
  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
  if (state.motion.empty()) return;
  const Pose p = Evaluate(state.motion, state.normalizedTime * state.length);
  // His left is +x (he faces the camera, -z): lifting it turns it about +z, the right about -z.
  if (armL) armL->SetLocalRotation(Quaternion::Euler(0, 0, p.armL));
  if (armR) armR->SetLocalRotation(Quaternion::Euler(0, 0, -p.armR));
  if (body) {
    // Added to the stored rest position, not the current one, so the lift does not build up from
    // frame to frame.
    body->SetLocalPosition(bodyRest_ + Vector3(0, p.lift, 0));
    body->SetLocalRotation(Quaternion::Euler(0, 0, p.sway));
  }
}
