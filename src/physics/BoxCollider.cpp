/*
 * Turns a box's local size and centre into a physics shape; the setters store the new value and
 * flag the geometry for rebuilding.
 */
#include "physics/BoxCollider.h"

#include <cmath>

#include "engine/data/Reflect.h"

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
  r.Base<Collider>().Field("size", &BoxCollider::size_).Field("center", &BoxCollider::center_);
}
HW_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::Describe(hw::phys::ShapeDesc& shape, const Vector3& s) const {
  shape.kind = hw::phys::ShapeKind::Box;
  const Vector3 scaled = Vector3::Scale(size_, s) * 0.5f;
  // A mirrored object has negative scale: size 2 under scale -3 gives -3 here, stored as 3.
  shape.halfExtents = {std::abs(scaled.x), std::abs(scaled.y), std::abs(scaled.z)};
  shape.local.position = Vector3::Scale(center_, s);
}
