/*
 * Keeps one set of GL buffers per mesh address and hands it out for drawing. Get uploads on the
 * first request or when the mesh's version differs from the stored one; otherwise it returns what
 * is there. Collect frees the sets whose mesh has died. All of this needs the GL context current,
 * destruction included.
 */
#include "platform/desktop/GlMeshes.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/render/Mesh.h"

GlMeshes::~GlMeshes() {
  for (auto& [m, e] : entries_) Release(e.gpu);
}

void GlMeshes::Release(Gpu& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = Gpu{};
}

const GlMeshes::Gpu& GlMeshes::Get(const std::shared_ptr<const Mesh>& mesh) {
  Entry& e = entries_[mesh.get()];
  // The address alone does not identify a mesh: a new one can be allocated where a dead one stood.
  // The weak pointer then no longer locks to it, even if the versions match.
  if (e.mesh.lock() == mesh && e.version == mesh->version && e.gpu.vao) return e.gpu;
  Release(e.gpu);
  e.mesh = mesh;
  e.version = mesh->version;

  // Interleaved position, normal, uv; missing normals or uvs read as zero.
  const size_t n = mesh->vertices.size();
  std::vector<float> data;
  data.reserve(n * 8);
  for (size_t i = 0; i < n; ++i) {
    const Vector3 p = mesh->vertices[i];
    const Vector3 nr = i < mesh->normals.size() ? mesh->normals[i] : Vector3::zero;
    const Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2::zero;
    data.insert(data.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y});
  }
  Gpu& g = e.gpu;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // Eight floats make a stride of 32 bytes: position at byte 0, normal at 12, uv at 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glGenBuffers(1, &g.ibo);
  // The vertex array records this binding, so it has to be made while the array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->triangles.size() * sizeof(std::uint32_t)),
               mesh->triangles.data(), GL_STATIC_DRAW);
  g.indexCount = static_cast<int>(mesh->triangles.size());
  glBindVertexArray(0);
  return g;
}

void GlMeshes::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Release(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}
