#pragma once
// A mesh on an object (a primitive unless code sets its own) and the renderer that draws it.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

class MeshFilter : public Component {
 public:
  PrimitiveType primitive = PrimitiveType::Cube;

  static void Reflect(Reflector<MeshFilter>& r);
  // The own mesh when set, else the primitive.
  std::shared_ptr<const Mesh> sharedMesh() const;
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

 private:
  std::shared_ptr<const Mesh> mesh_;
};

class MeshRenderer : public Renderer {
 public:
  static void Reflect(Reflector<MeshRenderer>& r);
  // World-space box around the filter's mesh; empty without a filter.
  Bounds bounds() const;
};
