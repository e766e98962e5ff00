#pragma once
// A growing vertex buffer for geometry rebuilt every frame; Flush() draws what was added.
#include <vector>

#include "platform/desktop/BatchVertex.h"

class GlBatch {
 public:
  GlBatch() = default;
  GlBatch(const GlBatch&) = delete;
  GlBatch& operator=(const GlBatch&) = delete;
  ~GlBatch();

  void Init();
  std::vector<BatchVertex> vertices;
  // Two triangles; corners in order around the quad.
  void Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d);
  // Draws as triangles (or lines with `lines`), then empties the list.
  void Flush(bool lines = false);

 private:
  unsigned vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
};
