#pragma once
// A simulated body. Dynamic bodies drive their transform; kinematic ones follow it (moved by code
// or tweens) and push dynamic bodies. Colliders on this object and on children without a body
// of their own make up its shape.
#include <cstdint>

#include "engine/core/Component.h"
#include "physics/ForceMode.h"
#include "physics/RigidbodyConstraints.h"

template <class T>
class Reflector;

class Rigidbody : public Component {
 public:
  static void Reflect(Reflector<Rigidbody>& r);

  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  bool freezeRotation() const;
  void SetFreezeRotation(bool freeze);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radPerSecond);
  // Multiplies the inertia the colliders give; heavier-turning light bodies steady long chains.
  float inertiaScale() const { return inertiaScale_; }
  void SetInertiaScale(float scale);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // rad/s
  void SetAngularVelocity(const Vector3& w);

  // The body's pose in the simulation (the transform catches up after each fixed step).
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 worldCenterOfMass() const;
  // Kinematic: moves the transform, which the body follows at the next step, pushing what is in
  // the way. Dynamic: teleports.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) {
    AddForce(Vector3(x, y, z), mode);
  }
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  float maxAngularVelocity_ = 7.0f;
  float inertiaScale_ = 1.0f;

  // Held while the body is not in the simulation, handed over when it enters.
  Vector3 velocity_;
  Vector3 angularVelocity_;

  // Simulation state, owned by PhysicsSystem.
  std::uint32_t body_ = 0;
  std::size_t slot_ = 0;
  bool registered_ = false;
  bool poseWritten_ = false;      // localPos/Rot below are what the last step wrote
  Vector3 writtenLocalPosition_;
  Quaternion writtenLocalRotation_;
  Transform* writtenParent_ = nullptr;
  Vector3 followedPosition_;      // kinematic: the transform pose the body was last sent to
  Quaternion followedRotation_;
};
