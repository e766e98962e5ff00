/*
 * A capsule collider set by radius, full height, long axis and centre, all before the object's
 * scale, with setters that trigger a rebuild.
 */
#pragma once
#include "physics/Collider.h"

class CapsuleCollider : public Collider {
 public:
  static void Reflect(Reflector<CapsuleCollider>& r);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }  // end to end, caps included
  void SetHeight(float height);
  int direction() const { return direction_; }  // 0 x, 1 y, 2 z
  void SetDirection(int direction);
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& center);

 protected:
  void Describe(hw::phys::ShapeDesc& shape, const Vector3& lossyScale) const override;

 private:
  // The defaults leave a straight part of 2 - 2 * 0.5 = 1 between the caps.
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
  Vector3 center_;
};
