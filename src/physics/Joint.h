#pragma once
// Base of the joints. A joint ties the rigid body on its own object to `connectedBody`, or to the
// world where it stands when there is none. With the automatic connected anchor (the default)
// the rest pose is the pose both bodies have when the joint is built or re-connected.
#include <cstdint>

#include "engine/core/Component.h"
#include "physics/JointTypes.h"
#include "physics/bullet/WorldTypes.h"

class Rigidbody;

class Joint : public Component {
 public:
  static void Reflect(Reflector<Joint>& r);

  Rigidbody* connectedBody() const;
  void SetConnectedBody(Rigidbody* body);
  Vector3 anchor() const { return anchor_; }  // in this object's local space
  void SetAnchor(const Vector3& anchor);
  Vector3 axis() const { return axis_; }
  void SetAxis(const Vector3& axis);
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  Vector3 connectedAnchor() const { return connectedAnchor_; }  // connected body's local space
  void SetConnectedAnchor(const Vector3& anchor);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Motions, limits and drives; PhysicsSystem fills bodies, anchors and the main axis.
  virtual void Describe(hw::phys::JointDesc& joint) const = 0;
  void JointChanged();

 private:
  friend class PhysicsSystem;

  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 axis_ = Vector3::right;
  bool autoConfigureConnectedAnchor_ = true;
  Vector3 connectedAnchor_;
  bool enableCollision_ = false;

  // Simulation state, owned by PhysicsSystem.
  std::uint32_t joint_ = 0;
  std::uint32_t builtBody_ = 0;
  std::uint32_t builtConnected_ = 0;
  const Rigidbody* builtConnectedPtr_ = nullptr;
  bool dirty_ = true;
  std::size_t slot_ = 0;
  bool registered_ = false;
};
