/*
 * Picks the mesh an object shows, its own or a primitive, and works out the world box around it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/data/Reflect.h"

void MeshFilter::Reflect(Reflector<MeshFilter>& r) { r.Field("primitive", &MeshFilter::primitive); }
HW_REGISTER_COMPONENT(MeshFilter)

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() const { return mesh_ ? mesh_ : Mesh::Primitive(primitive); }

void MeshRenderer::Reflect(Reflector<MeshRenderer>& r) { r.Base<Renderer>(); }
HW_REGISTER_COMPONENT(MeshRenderer)

Bounds MeshRenderer::bounds() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  const auto mesh = f ? f->sharedMesh() : nullptr;
  if (!mesh) return Bounds(transform()->position(), Vector3::zero);
  const Matrix4x4 m = transform()->localToWorldMatrix();
  const Vector3 lo = mesh->bounds.min(), hi = mesh->bounds.max();
  // All eight corners are transformed, since rotation can make any of them the outermost. The bits
  // of i choose the side per axis: 5 means hi.x, lo.y, hi.z.
  Bounds b(m.MultiplyPoint3x4(lo), Vector3::zero);
  for (int i = 1; i < 8; ++i)
    b.Encapsulate(m.MultiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
  return b;
}
