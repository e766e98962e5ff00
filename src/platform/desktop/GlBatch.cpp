/*
 * Collects vertices on the CPU and draws them in one call from a streaming buffer. Init needs a
 * current GL context and must run before Flush, which uploads the list, draws it and empties it
 * for the next batch.
 */
#include "platform/desktop/GlBatch.h"

#include <epoxy/gl.h>

#include <cstddef>

GlBatch::~GlBatch() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

void GlBatch::Init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(BatchVertex);
  auto attr = [&](GLuint loc, GLint n, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  // These locations and component counts must agree with the inputs of the vertex shader used with
  // the batch.
  attr(0, 3, offsetof(BatchVertex, x));
  attr(1, 2, offsetof(BatchVertex, u));
  attr(2, 4, offsetof(BatchVertex, r));
  attr(3, 4, offsetof(BatchVertex, sx));
  attr(4, 3, offsetof(BatchVertex, ex));
  glBindVertexArray(0);
}

// Corners go around the outline, since both triangles share the diagonal from a to c.
void GlBatch::Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d) {
  vertices.insert(vertices.end(), {a, b, c, a, c, d});
}

void GlBatch::Flush(bool lines) {
  if (vertices.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = vertices.size() * sizeof(BatchVertex);
  // Doubling leaves headroom: 1000 bytes allocate 2000, so a following batch of 1500 needs no new
  // storage.
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  glDrawArrays(lines ? GL_LINES : GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
  vertices.clear();
}
