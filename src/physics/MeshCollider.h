#pragma once
// A convex hull around a mesh: the mesh set by code, else the primitive named by `sharedMesh`,
// else the object's MeshFilter mesh.
#include <memory>
#include <string>

#include "physics/Collider.h"

class Mesh;

class MeshCollider : public Collider {
 public:
  static void Reflect(Reflector<MeshCollider>& r);
  // Always a hull here (the primitives are convex); the data flag is read back as written.
  bool convex() const { return convex_; }
  std::shared_ptr<const Mesh> sharedMesh() const;
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

 protected:
  void Describe(hw::phys::ShapeDesc& shape, const Vector3& lossyScale) const override;

 private:
  bool convex_ = true;
  std::string sharedMeshName_;  // a primitive: "Cube", "Sphere", "Capsule", "Cylinder", ...
  std::shared_ptr<const Mesh> mesh_;
};
