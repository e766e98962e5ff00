/*
 * Holds the settings of a joint whose linear and angular motions are chosen axis by axis, and
 * hands them to the simulation on request. A setter stores its value and then calls
 * JointChanged(), which only raises the dirty flag in the Joint base; no simulation call is made
 * here. The flag belongs to PhysicsSystem's state, and Describe() is the hook that turns the
 * stored settings into a joint description. Several setters can therefore be called in a row at
 * the cost of a few assignments.
 */
#pragma once
// A joint with each of the six motions locked, limited or free, and spring drives.
#include "physics/Joint.h"

// A new setting needs a field, a setter that ends in JointChanged(), and a place in both Reflect()
// and Describe().
class ConfigurableJoint : public Joint {
 public:
  static void Reflect(Reflector<ConfigurableJoint>& r);

  Vector3 secondaryAxis() const { return secondaryAxis_; }
  // The value is stored as given, neither normalised nor checked against the main axis kept in
  // Joint.
  void SetSecondaryAxis(const Vector3& v) { secondaryAxis_ = v; JointChanged(); }
  ConfigurableJointMotion xMotion() const { return xMotion_; }
  void SetXMotion(ConfigurableJointMotion m) { xMotion_ = m; JointChanged(); }
  ConfigurableJointMotion yMotion() const { return yMotion_; }
  void SetYMotion(ConfigurableJointMotion m) { yMotion_ = m; JointChanged(); }
  ConfigurableJointMotion zMotion() const { return zMotion_; }
  void SetZMotion(ConfigurableJointMotion m) { zMotion_ = m; JointChanged(); }
  ConfigurableJointMotion angularXMotion() const { return angularXMotion_; }
  void SetAngularXMotion(ConfigurableJointMotion m) { angularXMotion_ = m; JointChanged(); }
  ConfigurableJointMotion angularYMotion() const { return angularYMotion_; }
  void SetAngularYMotion(ConfigurableJointMotion m) { angularYMotion_ = m; JointChanged(); }
  ConfigurableJointMotion angularZMotion() const { return angularZMotion_; }
  void SetAngularZMotion(ConfigurableJointMotion m) { angularZMotion_ = m; JointChanged(); }

  // Limits are returned by value, so editing the result leaves the joint alone. To change one
  // number, take a copy, edit it and pass it to the setter, which also raises the dirty flag.
  SoftJointLimit linearLimit() const { return linearLimit_; }
  void SetLinearLimit(const SoftJointLimit& l) { linearLimit_ = l; JointChanged(); }
  // The x rotation has separate low and high bounds, so its range can be lopsided, such as -20 to
  // 70 degrees; y and z have a single number each. Nothing here checks that low stays below high.
  SoftJointLimit lowAngularXLimit() const { return lowAngularXLimit_; }
  void SetLowAngularXLimit(const SoftJointLimit& l) { lowAngularXLimit_ = l; JointChanged(); }
  SoftJointLimit highAngularXLimit() const { return highAngularXLimit_; }
  void SetHighAngularXLimit(const SoftJointLimit& l) { highAngularXLimit_ = l; JointChanged(); }
  SoftJointLimit angularYLimit() const { return angularYLimit_; }
  void SetAngularYLimit(const SoftJointLimit& l) { angularYLimit_ = l; JointChanged(); }
  SoftJointLimit angularZLimit() const { return angularZLimit_; }
  void SetAngularZLimit(const SoftJointLimit& l) { angularZLimit_ = l; JointChanged(); }

  JointDrive xDrive() const { return xDrive_; }
  void SetXDrive(const JointDrive& d) { xDrive_ = d; JointChanged(); }
  JointDrive yDrive() const { return yDrive_; }
  void SetYDrive(const JointDrive& d) { yDrive_ = d; JointChanged(); }
  JointDrive zDrive() const { return zDrive_; }
  void SetZDrive(const JointDrive& d) { zDrive_ = d; JointChanged(); }
  // Chooses which angular drives count: XYAndZ goes with angularXDrive and angularYZDrive, Slerp
  // with slerpDrive. Switching modes keeps the settings of the other drives.
  RotationDriveMode rotationDriveMode() const { return rotationDriveMode_; }
  void SetRotationDriveMode(RotationDriveMode m) { rotationDriveMode_ = m; JointChanged(); }
  JointDrive angularXDrive() const { return angularXDrive_; }
  void SetAngularXDrive(const JointDrive& d) { angularXDrive_ = d; JointChanged(); }
  JointDrive angularYZDrive() const { return angularYZDrive_; }
  void SetAngularYZDrive(const JointDrive& d) { angularYZDrive_ = d; JointChanged(); }
  JointDrive slerpDrive() const { return slerpDrive_; }
  void SetSlerpDrive(const JointDrive& d) { slerpDrive_ = d; JointChanged(); }
  Vector3 targetPosition() const { return targetPosition_; }  // joint frame
  void SetTargetPosition(const Vector3& p) { targetPosition_ = p; JointChanged(); }
  Quaternion targetRotation() const { return targetRotation_; }  // joint frame
  void SetTargetRotation(const Quaternion& q) { targetRotation_ = q; JointChanged(); }

 protected:
  void Describe(hw::phys::JointDesc& joint) const override;

 private:
  Vector3 secondaryAxis_ = Vector3::up;
  // With the motions Free by default, an untouched joint holds nothing in place until motions are
  // locked or limited.
  ConfigurableJointMotion xMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion_ = ConfigurableJointMotion::Free;
  SoftJointLimit linearLimit_;
  SoftJointLimit lowAngularXLimit_;
  SoftJointLimit highAngularXLimit_;
  SoftJointLimit angularYLimit_;
  SoftJointLimit angularZLimit_;
  // Spring and damper start at 0 in a JointDrive, so setting a target alone gives a drive no
  // strength.
  JointDrive xDrive_, yDrive_, zDrive_;
  RotationDriveMode rotationDriveMode_ = RotationDriveMode::XYAndZ;
  JointDrive angularXDrive_, angularYZDrive_, slerpDrive_;
  Vector3 targetPosition_;
  Quaternion targetRotation_;
};
