/*
 * Translates the joint's reflected settings into the description the physics world takes. Describe
 * copies motions, limits, drives and targets into arrays indexed 0, 1, 2 for x, y, z, using small
 * helpers for the enum and drive types. The target rotation needs real conversion, from a
 * quaternion to three angles in the solver's order. Nothing here changes the joint; Describe only
 * reads its fields.
 */
#include "physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"

namespace {

hw::phys::Motion ToMotion(ConfigurableJointMotion m) {
  switch (m) {
    case ConfigurableJointMotion::Locked: return hw::phys::Motion::Locked;
    case ConfigurableJointMotion::Limited: return hw::phys::Motion::Limited;
    case ConfigurableJointMotion::Free: return hw::phys::Motion::Free;
  }
  // Reached only by a value that none of the cases names; such an axis is left unrestrained.
  return hw::phys::Motion::Free;
}

// Only the spring and the damper are passed on.
hw::phys::Drive ToDrive(const JointDrive& d) { return {d.positionSpring, d.positionDamper}; }

// Angles (degrees) about x, y, z whose rotations applied z first, then y, then x give q: the
// order the solver measures joint angles in.
Vector3 XyzAngles(Quaternion q) {
  // The matrix terms below hold for a unit quaternion only; another length would skew the angles.
  q = q.normalized();
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  // Only the five matrix entries needed are built. For this order m02 is sin y, m12 and m22 are
  // -sin x and cos x times cos y, and m01 and m00 are -sin z and cos z times cos y.
  const float m02 = 2.0f * (x * z + w * y);
  const float m12 = 2.0f * (y * z - w * x);
  const float m22 = 1.0f - 2.0f * (x * x + y * y);
  const float m01 = 2.0f * (x * y - w * z);
  const float m00 = 1.0f - 2.0f * (y * y + z * z);
  // The cos y factor cancels in each atan2. A quarter turn about z has z = w = 0.707, so m01 = -1
  // and m00 = 0, giving (0, 0, 90). The clamp keeps rounding just past 1 from making asin return
  // NaN. At y = 90 or -90 cos y is zero, so x and z can no longer be told apart.
  return Vector3(std::atan2(-m12, m22), std::asin(std::clamp(m02, -1.0f, 1.0f)), std::atan2(-m01, m00)) *
         Mathf::Rad2Deg;
}

}  // namespace

void ConfigurableJoint::Reflect(Reflector<ConfigurableJoint>& r) {
  r.Base<Joint>()
      .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis_)
      .Field("xMotion", &ConfigurableJoint::xMotion_)
      .Field("yMotion", &ConfigurableJoint::yMotion_)
      .Field("zMotion", &ConfigurableJoint::zMotion_)
      .Field("angularXMotion", &ConfigurableJoint::angularXMotion_)
      .Field("angularYMotion", &ConfigurableJoint::angularYMotion_)
      .Field("angularZMotion", &ConfigurableJoint::angularZMotion_)
      .Field("linearLimit", &ConfigurableJoint::linearLimit_)
      .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit_)
      .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit_)
      .Field("angularYLimit", &ConfigurableJoint::angularYLimit_)
      .Field("angularZLimit", &ConfigurableJoint::angularZLimit_)
      .Field("xDrive", &ConfigurableJoint::xDrive_)
      .Field("yDrive", &ConfigurableJoint::yDrive_)
      .Field("zDrive", &ConfigurableJoint::zDrive_)
      .Field("rotationDriveMode", &ConfigurableJoint::rotationDriveMode_)
      .Field("angularXDrive", &ConfigurableJoint::angularXDrive_)
      .Field("angularYZDrive", &ConfigurableJoint::angularYZDrive_)
      .Field("slerpDrive", &ConfigurableJoint::slerpDrive_)
      .Field("targetPosition", &ConfigurableJoint::targetPosition_)
      .Field("targetRotation", &ConfigurableJoint::targetRotation_);
}
HW_REGISTER_COMPONENT(ConfigurableJoint)

void ConfigurableJoint::Describe(hw::phys::JointDesc& d) const {
  d.secondaryAxis = secondaryAxis_;
  d.linear[0] = ToMotion(xMotion_);
  d.linear[1] = ToMotion(yMotion_);
  d.linear[2] = ToMotion(zMotion_);
  d.angular[0] = ToMotion(angularXMotion_);
  d.angular[1] = ToMotion(angularYMotion_);
  d.angular[2] = ToMotion(angularZMotion_);
  d.linearLimit = linearLimit_.limit;
  d.linearLimitBounce = linearLimit_.bounciness;
  d.lowAngularXLimit = lowAngularXLimit_.limit;
  d.highAngularXLimit = highAngularXLimit_.limit;
  d.angularYLimit = angularYLimit_.limit;
  d.angularZLimit = angularZLimit_.limit;
  // The two x limits share one bounce value, so the larger counts: 0.2 and 0.5 give 0.5.
  d.angularLimitBounce[0] = std::max(lowAngularXLimit_.bounciness, highAngularXLimit_.bounciness);
  d.angularLimitBounce[1] = angularYLimit_.bounciness;
  d.angularLimitBounce[2] = angularZLimit_.bounciness;
  d.linearDrive[0] = ToDrive(xDrive_);
  d.linearDrive[1] = ToDrive(yDrive_);
  d.linearDrive[2] = ToDrive(zDrive_);
  // In slerp mode one drive serves all three angular axes, and the separate angular drives are
  // ignored. Otherwise x has its own drive while y and z share one.
  const bool slerp = rotationDriveMode_ == RotationDriveMode::Slerp;
  d.angularDrive[0] = ToDrive(slerp ? slerpDrive_ : angularXDrive_);
  d.angularDrive[1] = d.angularDrive[2] = ToDrive(slerp ? slerpDrive_ : angularYZDrive_);
  d.targetPosition = targetPosition_;
  // Angles in degrees, in the order the solver measures them, so target and measured angles can be
  // compared axis by axis.
  d.targetAngles = XyzAngles(targetRotation_);
}
