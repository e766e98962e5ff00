/*
 * Stores hinge settings for Describe() to translate; the setters mark the joint as changed through
 * the Joint base and do not touch the simulation themselves.
 */
#pragma once
// Turns about `axis` through `anchor`, optionally within limits and pulled by a spring.
#include "physics/Joint.h"

class HingeJoint : public Joint {
 public:
  static void Reflect(Reflector<HingeJoint>& r);

  bool useLimits() const { return useLimits_; }
  // The switch is separate from the limits, so turning it off and on again brings back the same
  // range. Setting limits alone does not turn them on.
  void SetUseLimits(bool on) { useLimits_ = on; JointChanged(); }
  JointLimits limits() const { return limits_; }
  void SetLimits(const JointLimits& l) { limits_ = l; JointChanged(); }
  bool useSpring() const { return useSpring_; }
  void SetUseSpring(bool on) { useSpring_ = on; JointChanged(); }
  JointSpring spring() const { return spring_; }
  void SetSpring(const JointSpring& s) { spring_ = s; JointChanged(); }

 protected:
  void Describe(hw::phys::JointDesc& joint) const override;

 private:
  bool useLimits_ = false;
  JointLimits limits_;
  bool useSpring_ = false;
  JointSpring spring_;
};
