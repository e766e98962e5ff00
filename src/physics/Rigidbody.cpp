/*
 * Stores a body's settings and forwards them to the simulation while the body is registered. Most
 * setters write the member first and then the world, so a disabled body keeps its settings and
 * PhysicsSystem::Register hands them over later. Velocities live in one place at a time: in the
 * world while registered, in the members otherwise. Forces, torques and wake-ups are not stored,
 * so outside the simulation they have no effect. OnEnable and OnDisable move the body between the
 * two states.
 */
#include "physics/Rigidbody.h"

#include "engine/data/Reflect.h"
#include "physics/PhysicsSystem.h"

namespace {
// A value outside the four modes is treated as a plain force.
hw::phys::ForceKind ToKind(ForceMode m) {
  switch (m) {
    case ForceMode::Force: return hw::phys::ForceKind::Force;
    case ForceMode::Acceleration: return hw::phys::ForceKind::Acceleration;
    case ForceMode::Impulse: return hw::phys::ForceKind::Impulse;
    case ForceMode::VelocityChange: return hw::phys::ForceKind::VelocityChange;
  }
  return hw::phys::ForceKind::Force;
}
}  // namespace

// Velocities and the simulation state kept for PhysicsSystem are not listed, so only the settings
// are exposed.
void Rigidbody::Reflect(Reflector<Rigidbody>& r) {
  r.Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("constraints", &Rigidbody::constraints_)
      .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
      .Field("inertiaScale", &Rigidbody::inertiaScale_);
}
HW_REGISTER_COMPONENT(Rigidbody)

namespace {
// The world of a body that is in the simulation, else null.
hw::phys::PhysicsWorld* WorldOf(bool registered) {
  // The flag alone is not enough, because the system may already be gone while a body still counts
  // as registered.
  PhysicsSystem* s = registered ? PhysicsSystem::Current() : nullptr;
  return s ? &s->world() : nullptr;
}
}  // namespace

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  if (auto* w = WorldOf(registered_)) w->SetMass(body_, mass);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag;
  // The world takes both drag values in one call, so each of the two setters also sends the
  // other's stored value.
  if (auto* w = WorldOf(registered_)) w->SetDrag(body_, drag_, angularDrag_);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (auto* w = WorldOf(registered_)) w->SetDrag(body_, drag_, angularDrag_);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (auto* w = WorldOf(registered_)) w->SetUseGravity(body_, use);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Leaves early so that setting the same value again does not reset the body's pose.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  auto* w = WorldOf(registered_);
  if (!w) return;
  w->SetType(body_, kinematic ? hw::phys::BodyType::Kinematic : hw::phys::BodyType::Dynamic);
  // Either way the body starts from where its transform is now.
  poseWritten_ = false;
  // Sent both as the followed pose and directly to the world, so a body turned kinematic does not
  // sweep from its old pose at the next step. The cleared poseWritten_ makes a body turned dynamic
  // take its transform's pose in SyncBodies.
  followedPosition_ = transform()->position();
  followedRotation_ = transform()->rotation();
  w->SetPose(body_, {followedPosition_, followedRotation_});
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  if (auto* w = WorldOf(registered_)) w->SetFreeze(body_, static_cast<std::uint32_t>(constraints));
}

// True only when all bits of the FreezeRotation mask are set; a body frozen on just some of them
// reads as false.
bool Rigidbody::freezeRotation() const {
  return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Unfreezing keeps only the position bits, so rotation bits that were set one by one through
  // SetConstraints are cleared too.
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                        : constraints_ & RigidbodyConstraints::FreezePosition);
}

void Rigidbody::SetMaxAngularVelocity(float radPerSecond) {
  maxAngularVelocity_ = radPerSecond;
  if (auto* w = WorldOf(registered_)) w->SetMaxAngularVelocity(body_, radPerSecond);
}

void Rigidbody::SetInertiaScale(float scale) {
  inertiaScale_ = scale;
  if (auto* w = WorldOf(registered_)) w->SetInertiaScale(body_, scale);
}

Vector3 Rigidbody::velocity() const {
  auto* w = WorldOf(registered_);
  return w ? w->GetVelocity(body_) : velocity_;
}

// Writes to one place only. While registered the member stays stale until Unregister copies the
// world's value back.
void Rigidbody::SetVelocity(const Vector3& v) {
  if (auto* w = WorldOf(registered_))
    w->SetVelocity(body_, v);
  else
    velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
  auto* w = WorldOf(registered_);
  return w ? w->GetAngularVelocity(body_) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
  if (auto* w = WorldOf(registered_))
    w->SetAngularVelocity(body_, v);
  else
    angularVelocity_ = v;
}

Vector3 Rigidbody::position() const {
  auto* w = WorldOf(registered_);
  return w ? w->GetPose(body_).position : transform()->position();
}

Quaternion Rigidbody::rotation() const {
  auto* w = WorldOf(registered_);
  return w ? w->GetPose(body_).rotation : transform()->rotation();
}

// Outside the simulation the object's own position is returned, whatever offset its colliders
// would give.
Vector3 Rigidbody::worldCenterOfMass() const {
  auto* w = WorldOf(registered_);
  return w ? w->WorldCenterOfMass(body_) : transform()->position();
}

// Touches only the transform; SyncBodies picks up the change at the next fixed step, and until
// then position() reports the old simulated pose.
void Rigidbody::MovePosition(const Vector3& position) { transform()->SetPosition(position); }
void Rigidbody::MoveRotation(const Quaternion& rotation) { transform()->SetRotation(rotation); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (auto* w = WorldOf(registered_)) w->AddForce(body_, force, ToKind(mode));
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  // Turned by the simulated rotation, not the transform's: with a half turn about z, (0, 1, 0) is
  // applied as (0, -1, 0).
  AddForce(rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (auto* w = WorldOf(registered_)) w->AddForceAtPosition(body_, force, position, ToKind(mode));
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (auto* w = WorldOf(registered_)) w->AddTorque(body_, torque, ToKind(mode));
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  AddTorque(rotation() * torque, mode);
}

// A body outside the simulation reads as not sleeping.
bool Rigidbody::IsSleeping() const {
  auto* w = WorldOf(registered_);
  return w && w->IsSleeping(body_);
}

void Rigidbody::WakeUp() {
  if (auto* w = WorldOf(registered_)) w->WakeUp(body_);
}

// Without a running system the body stays unregistered and works from its stored members.
void Rigidbody::OnEnable() {
  if (auto* s = PhysicsSystem::Current()) s->Register(this);
}

void Rigidbody::OnDisable() {
  if (auto* s = PhysicsSystem::Current()) s->Unregister(this);
}
