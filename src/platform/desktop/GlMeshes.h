#pragma once
// Vertex arrays of the meshes drawn, uploaded once per mesh version. Entries of meshes that no
// longer exist are dropped by Collect().
#include <memory>
#include <unordered_map>

class Mesh;

class GlMeshes {
 public:
  struct Gpu {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  GlMeshes() = default;
  GlMeshes(const GlMeshes&) = delete;
  GlMeshes& operator=(const GlMeshes&) = delete;
  ~GlMeshes();

  // Bound-ready arrays for `mesh` (indexCount 0 for an empty mesh).
  const Gpu& Get(const std::shared_ptr<const Mesh>& mesh);
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    int version = -1;
    Gpu gpu;
  };
  static void Release(Gpu& g);
  std::unordered_map<const Mesh*, Entry> entries_;
};
