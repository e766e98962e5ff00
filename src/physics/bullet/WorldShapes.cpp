// Bullet shapes from shape descriptions, and material combining.
#include <algorithm>
#include <cmath>

#include "physics/bullet/WorldImpl.h"

namespace hw::phys {

namespace {
constexpr float kDefaultMargin = 0.04f;
constexpr float kHullMargin = 0.01f;  // hulls grow by their margin, so keep it small
constexpr float kMinSize = 1e-4f;
constexpr float kPi = 3.14159265358979f;
}  // namespace

// Builds the bare geometry, owned by the caller. The local pose, trigger flag, layer and material
// of the description are not applied here.
std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& d) {
  switch (d.kind) {
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(std::max(d.radius, kMinSize));
    case ShapeKind::Box: {
      const btVector3 he(std::max(std::abs(d.halfExtents.x), kMinSize),
                         std::max(std::abs(d.halfExtents.y), kMinSize),
                         std::max(std::abs(d.halfExtents.z), kMinSize));
      auto box = std::make_unique<btBoxShape>(he);
      // A box thinner than the margin would turn inside out; the margin is inside the box.
      box->setMargin(std::min(kDefaultMargin, 0.5f * he[he.minAxis()]));
      return box;
    }
    case ShapeKind::Capsule: {
      const float r = std::max(d.radius, kMinSize);
      // Bullet wants the length between the cap centres: height 2 with radius 0.5 gives 1. A
      // height of 0.6 would give -0.4, so it becomes 0 and the capsule is a sphere 1.0 tall.
      const float cylinder = std::max(d.height - 2.0f * r, 0.0f);  // height counts both caps
      if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ShapeKind::ConvexHull: {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds update, which then runs once after the last point
      // instead of once per point.
      for (const Vector3& p : d.points) hull->addPoint(ToBt(p), false);
      // An empty description still gets one vertex at the origin, so the hull is never without
      // points.
      if (d.points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      return hull;
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

// Works on the raw sizes without BuildShape's minimum, so a shape with a zero size has volume 0
// and callers must be ready for that.
float ShapeVolume(const ShapeDesc& d) {
  switch (d.kind) {
    case ShapeKind::Sphere:
      return 4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
    case ShapeKind::Box:
      return 8.0f * std::abs(d.halfExtents.x * d.halfExtents.y * d.halfExtents.z);
    case ShapeKind::Capsule: {
      const float cylinder = std::max(d.height - 2.0f * d.radius, 0.0f);
      // The two caps together make one full sphere: radius 0.5 and height 2 give pi * 0.25 * (1 +
      // 0.667), about 1.31.
      return kPi * d.radius * d.radius * (cylinder + 4.0f / 3.0f * d.radius);
    }
    case ShapeKind::ConvexHull: {
      // The bounding box is close enough to weigh hulls against each other.
      if (d.points.empty()) return 0.0f;
      Vector3 lo = d.points[0], hi = d.points[0];
      for (const Vector3& p : d.points) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
      }
      const Vector3 s = hi - lo;
      // A hull whose points lie in one axis-aligned plane, or a single point, comes out as 0.
      return s.x * s.y * s.z;
    }
  }
  return 0.0f;
}

// The choice rests on the declaration order of Combine, so reordering that enum changes the
// results. Values 0.6 and 0.5 with Average and Multiply use Multiply and give 0.3.
float CombineValues(float a, float b, Combine ca, Combine cb) {
  switch (std::max(ca, cb)) {
    case Combine::Average: return 0.5f * (a + b);
    case Combine::Minimum: return std::min(a, b);
    case Combine::Multiply: return a * b;
    case Combine::Maximum: return std::max(a, b);
  }
  return 0.5f * (a + b);
}

}  // namespace hw::phys
