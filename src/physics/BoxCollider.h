/*
 * A box collider holding full edge lengths and a centre offset, both before the object's scale;
 * changes go through setters that trigger a rebuild.
 */
#pragma once
#include "physics/Collider.h"

class BoxCollider : public Collider {
 public:
  static void Reflect(Reflector<BoxCollider>& r);
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& size);
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& center);

 protected:
  void Describe(hw::phys::ShapeDesc& shape, const Vector3& lossyScale) const override;

 private:
  Vector3 size_ = Vector3::one;
  Vector3 center_;
};
