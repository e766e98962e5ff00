/*
 * Keeps the settings common to the joints and tells PhysicsSystem when they change. Every setter
 * stores its value and calls JointChanged, even if the value is the same. Enabling registers the
 * joint and disabling unregisters it.
 */
#include "physics/Joint.h"

#include "engine/data/Reflect.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"

void Joint::Reflect(Reflector<Joint>& r) {
  // Fields are bound to the members directly, so writing them this way bypasses JointChanged.
  // dirty_ starts out true, which covers values loaded before the first build.
  r.Field("connectedBody", &Joint::connectedBody_)
      .Field("anchor", &Joint::anchor_)
      .Field("axis", &Joint::axis_)
      .Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor_)
      .Field("connectedAnchor", &Joint::connectedAnchor_)
      .Field("enableCollision", &Joint::enableCollision_);
}

Rigidbody* Joint::connectedBody() const { return connectedBody_.get(); }

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  JointChanged();
}

void Joint::SetAnchor(const Vector3& anchor) {
  anchor_ = anchor;
  JointChanged();
}

void Joint::SetAxis(const Vector3& axis) {
  axis_ = axis;
  JointChanged();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigureConnectedAnchor_ = on;
  JointChanged();
}

void Joint::SetConnectedAnchor(const Vector3& anchor) {
  connectedAnchor_ = anchor;
  JointChanged();
}

void Joint::SetEnableCollision(bool on) {
  enableCollision_ = on;
  JointChanged();
}

void Joint::JointChanged() {
  // Set even when there is no current system, so the change isn't lost.
  dirty_ = true;
  if (auto* s = PhysicsSystem::Current()) s->MarkJointsDirty();
}

void Joint::OnEnable() {
  if (auto* s = PhysicsSystem::Current()) s->Register(this);
}

void Joint::OnDisable() {
  if (auto* s = PhysicsSystem::Current()) s->Unregister(this);
}
