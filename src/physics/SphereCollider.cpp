/*
 * Stores a sphere's radius and centre, calls ShapeChanged() after either is set, and describes the
 * scaled sphere to the physics layer.
 */
#include "physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
  r.Base<Collider>().Field("radius", &SphereCollider::radius_).Field("center", &SphereCollider::center_);
}
HW_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

// Absolute values keep mirrored scales from giving a negative size: radius 0.5 at scale (-2, 1, 1)
// gives 1.
void SphereCollider::Describe(hw::phys::ShapeDesc& shape, const Vector3& s) const {
  shape.kind = hw::phys::ShapeKind::Sphere;
  // A sphere stays a sphere: the largest scale axis sets its size.
  shape.radius = std::abs(radius_) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  shape.local.position = Vector3::Scale(center_, s);
}
