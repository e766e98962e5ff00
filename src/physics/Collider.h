#pragma once
// Base of the collider shapes. A collider belongs to the nearest rigid body on its object or
// above it; without one it is static and follows its transform when that moves.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "physics/PhysicMaterial.h"
#include "physics/bullet/WorldTypes.h"

template <class T>
class Reflector;
class Rigidbody;

class Collider : public Component {
 public:
  static void Reflect(Reflector<Collider>& r);

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // The shared material (may be null: default friction 0.6, no bounce).
  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);
  // This collider's own copy, made on first use, as the usual engines do.
  std::shared_ptr<PhysicMaterial> material();
  void SetMaterial(std::shared_ptr<PhysicMaterial> material) { SetSharedMaterial(std::move(material)); }

  // The body this collider is part of (null for a static collider).
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape in this object's frame, sizes already scaled by `lossyScale`.
  virtual void Describe(hw::phys::ShapeDesc& shape, const Vector3& lossyScale) const = 0;
  // Geometry setters call this so the shape is rebuilt before the next step or query.
  void ShapeChanged();

 private:
  friend class PhysicsSystem;

  bool isTrigger_ = false;
  std::shared_ptr<PhysicMaterial> material_;
  bool ownMaterial_ = false;

  // Simulation state, owned by PhysicsSystem.
  std::uint32_t shape_ = 0;
  std::uint32_t body_ = 0;        // the body holding the shape: a rigid body's or its own static one
  bool ownBody_ = false;
  Rigidbody* owner_ = nullptr;
  std::vector<const Transform*> chain_;  // this transform and its ancestors when last resolved
  uint64_t resolvedLayout_ = 0;          // the transform's layout version then
  bool geometryDirty_ = true;
  Vector3 scale_;                 // lossy scale the geometry was built for
  hw::phys::Pose centre_;         // the shape's pose in this object's frame
  hw::phys::ShapeDesc shapeDesc_; // what the world was last given
  Vector3 staticPosition_;        // own static body: where it was last put
  Quaternion staticRotation_;
  std::size_t slot_ = 0;
  bool registered_ = false;
};
