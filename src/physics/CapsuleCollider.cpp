/*
 * Turns a capsule's radius, height, axis and centre into a physics shape under the object's scale;
 * the setters store a value and flag the geometry for rebuilding.
 */
#include "physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
  r.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_)
      .Field("center", &CapsuleCollider::center_);
}
HW_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  direction_ = std::clamp(direction, 0, 2);
  ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::Describe(hw::phys::ShapeDesc& shape, const Vector3& s) const {
  shape.kind = hw::phys::ShapeKind::Capsule;
  // Clamped again because reflection binds the field itself, past the check in SetDirection.
  const int axis = std::clamp(direction_, 0, 2);
  const float a[3] = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
  // The round part scales with the larger of the two cross axes, the length with its own.
  const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
  shape.axis = axis;
  shape.radius = std::abs(radius_) * across;
  // Never shorter than its two caps. Radius 0.5 and height 2 along y under scale (3, 1, 1) give
  // radius 1.5 and height max(2, 3) = 3, which is a sphere.
  shape.height = std::max(std::abs(height_) * a[axis], 2.0f * shape.radius);
  shape.local.position = Vector3::Scale(center_, s);
}
