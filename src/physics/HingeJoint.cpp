/*
 * Expresses a hinge as a general joint description: the linear motions and two of the angular ones
 * are locked, which leaves rotation about the first angular axis.
 */
#include "physics/HingeJoint.h"

#include "engine/data/Reflect.h"

void HingeJoint::Reflect(Reflector<HingeJoint>& r) {
  r.Base<Joint>()
      .Field("useLimits", &HingeJoint::useLimits_)
      .Field("limits", &HingeJoint::limits_)
      .Field("useSpring", &HingeJoint::useSpring_)
      .Field("spring", &HingeJoint::spring_);
}
HW_REGISTER_COMPONENT(HingeJoint)

void HingeJoint::Describe(hw::phys::JointDesc& d) const {
  using hw::phys::Motion;
  for (Motion& m : d.linear) m = Motion::Locked;
  // With useLimits_ on, limits of -30 and 45 give a Limited axis from -30 to 45 degrees; with it
  // off the axis is Free, though the numbers are still copied below.
  d.angular[0] = useLimits_ ? Motion::Limited : Motion::Free;
  d.angular[1] = d.angular[2] = Motion::Locked;
  d.lowAngularXLimit = limits_.min;
  d.highAngularXLimit = limits_.max;
  d.angularLimitBounce[0] = limits_.bounciness;
  // Without the spring, the drive and target angles stay as the caller passed them in.
  if (useSpring_) {
    d.angularDrive[0] = {spring_.spring, spring_.damper};
    d.targetAngles = {spring_.targetPosition, 0.0f, 0.0f};
  }
}
