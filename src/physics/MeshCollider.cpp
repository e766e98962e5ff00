/*
 * Picks the mesh for a collider and turns its vertices into the points of a convex hull; triangles
 * are not used.
 */
#include "physics/MeshCollider.h"

#include "engine/data/Reflect.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

void MeshCollider::Reflect(Reflector<MeshCollider>& r) {
  r.Base<Collider>()
      .Field("convex", &MeshCollider::convex_)
      .Field("sharedMesh", &MeshCollider::sharedMeshName_);
}
HW_REGISTER_COMPONENT(MeshCollider)

std::shared_ptr<const Mesh> MeshCollider::sharedMesh() const {
  // A mesh set by code wins; SetSharedMesh(nullptr) therefore returns the choice to the name or
  // the MeshFilter. A name that is no primitive also falls through to the filter.
  if (mesh_) return mesh_;
  PrimitiveType type;
  if (!sharedMeshName_.empty() && EnumFromName(sharedMeshName_, type)) return Mesh::Primitive(type);
  if (auto* filter = GetComponent<MeshFilter>()) return filter->sharedMesh();
  return nullptr;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::Describe(hw::phys::ShapeDesc& shape, const Vector3& s) const {
  shape.kind = hw::phys::ShapeKind::ConvexHull;
  shape.points.clear();
  if (auto mesh = sharedMesh()) {
    shape.points.reserve(mesh->vertices.size());
    // Scale is baked into the points: vertex (1, 2, 3) with scale (2, 1, 1) becomes (2, 2, 3).
    // Without a mesh the list stays empty.
    for (const Vector3& v : mesh->vertices) shape.points.push_back(Vector3::Scale(v, s));
  }
}
