/*
 * Declares a collider component that holds a sphere's radius and centre and overrides Describe to
 * turn them into a physics shape.
 */
#pragma once
#include "physics/Collider.h"

class SphereCollider : public Collider {
 public:
  static void Reflect(Reflector<SphereCollider>& r);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& center);

 protected:
  void Describe(hw::phys::ShapeDesc& shape, const Vector3& lossyScale) const override;

 private:
  float radius_ = 0.5f;
  Vector3 center_;
};
