#pragma once
// Triangle meshes. Front faces wind so that Cross(b - a, c - a) points out of the surface
// (clockwise as seen from outside in this left-handed world). Primitives have the usual sizes:
// cube 1, sphere diameter 1, capsule and cylinder 2 high with radius 0.5 along y, quad 1 x 1 in
// the xy plane facing -z, plane 10 x 10 in the xz plane facing +y.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/EnumTraits.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"

enum class PrimitiveType { Cube = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Quad = 4, Plane = 5 };
HW_ENUM_NAMES(PrimitiveType, {"Cube", 0}, {"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3},
              {"Quad", 4}, {"Plane", 5})

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> triangles;  // three indices per triangle
  Bounds bounds;
  int version = 0;                       // bumped by RecalculateBounds, for re-uploads

  void RecalculateBounds();
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

  // Shared, never modified after creation.
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
  static std::shared_ptr<Mesh> Build(PrimitiveType type);
};
