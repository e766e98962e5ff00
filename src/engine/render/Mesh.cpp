/*
 * Generates the primitive meshes and computes mesh bounds. Build picks a generator by type; the
 * generators append vertices, normals, texture coordinates and index quads without caring about
 * triangle direction. FixWinding then turns the triangles to agree with the normals, so it has to
 * run after all geometry is in place, and the bounds come last. Primitive keeps one built mesh per
 * type and hands out that same instance on later calls.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace {
constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 16;     // pole to pole on a sphere

// Orders every triangle so that it faces along the normals of its vertices, and drops
// triangles without area (lathe poles).
void FixWinding(Mesh& m) {
  std::vector<std::uint32_t> out;
  out.reserve(m.triangles.size());
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    std::uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
    // The cross product is twice the triangle's area long and points out of its front face. Only
    // the sign of its dot product with the normals matters, so their sum needs no averaging.
    const Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (n.sqrMagnitude() < 1e-14f) continue;
    if (Vector3::Dot(n, m.normals[a] + m.normals[b] + m.normals[c]) < 0) std::swap(b, c);
    out.insert(out.end(), {a, b, c});
  }
  m.triangles = std::move(out);
}

// The corners must follow the outline, because the quad is split along a-c. Either direction will
// do, as FixWinding flips triangles later.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
}

void Cube(Mesh& m) {
  const std::array<Vector3, 6> normals = {Vector3::right, Vector3::left, Vector3::up,
                                          Vector3::down,  Vector3::forward, Vector3::back};
  for (const Vector3& n : normals) {
    // Two axes across the face.
    const Vector3 u = Mathf::Abs(n.y) > 0.5f ? Vector3::right : Vector3::up;
    // u must not be parallel to n or this product would be zero, which is why the top and bottom
    // faces use right instead of up.
    const Vector3 v = Vector3::Cross(n, u);
    // Faces share no vertices, giving 24 in all, so each corner can carry the flat normal of its
    // own face.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const float s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto& st : s) {
      m.vertices.push_back(n * 0.5f + u * (0.5f * st[0]) + v * (0.5f * st[1]));
      m.normals.push_back(n);
      m.uv.push_back({(st[0] + 1) * 0.5f, (st[1] + 1) * 0.5f});
    }
    AddQuad(m, base, base + 1, base + 2, base + 3);
  }
}

struct ProfilePoint {
  float radius, y;  // position in the profile
  float nr, ny;     // normal in the profile
  float v;          // texture v
};

// Sweeps a profile around the y axis.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const ProfilePoint& p : profile) {
    // The inclusive bound repeats the first column at the seam, so that u runs on to 1 there
    // instead of jumping back to 0.
    for (int j = 0; j <= kSegments; ++j) {
      const float phi = 2 * Mathf::PI * j / kSegments;
      const float cx = std::cos(phi), cz = std::sin(phi);
      m.vertices.push_back({p.radius * cx, p.y, p.radius * cz});
      m.normals.push_back(Vector3(p.nr * cx, p.ny, p.nr * cz).normalized());
      m.uv.push_back({static_cast<float>(j) / kSegments, p.v});
    }
  }
  const std::uint32_t row = kSegments + 1;
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    for (std::uint32_t j = 0; j < kSegments; ++j) {
      // Rows are 25 vertices long, so the first quad joins vertices 0, 1, 26 and 25.
      const std::uint32_t a = base + static_cast<std::uint32_t>(i) * row + j;
      AddQuad(m, a, a + 1, a + row + 1, a + row);
    }
}

// A hemisphere's profile from its pole to its equator, centred at yCenter.
void Hemisphere(std::vector<ProfilePoint>& out, float radius, float yCenter, bool top, float v0, float v1) {
  const int n = kRings / 2;
  for (int i = 0; i <= n; ++i) {
    // The bottom half runs from pole to equator and the top half from equator to pole, so bottom
    // followed by top makes one profile that climbs in y.
    const float t = static_cast<float>(top ? n - i : i) / n;  // 0 at the pole
    const float theta = t * Mathf::PI * 0.5f;
    const float r = std::sin(theta), y = std::cos(theta) * (top ? 1.0f : -1.0f);
    const float v = top ? v1 - (v1 - v0) * t : v0 + (v1 - v0) * t;
    out.push_back({radius * r, yCenter + radius * y, r, y, v});
  }
}

void Disc(Mesh& m, float y, float radius, float ny) {
  // Caps get their own vertices, because the rim of the side wall has normals pointing sideways.
  const auto center = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({0, y, 0});
  m.normals.push_back({0, ny, 0});
  m.uv.push_back({0.5f, 0.5f});
  for (int j = 0; j <= kSegments; ++j) {
    const float phi = 2 * Mathf::PI * j / kSegments;
    m.vertices.push_back({radius * std::cos(phi), y, radius * std::sin(phi)});
    m.normals.push_back({0, ny, 0});
    m.uv.push_back({0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
  }
  for (std::uint32_t j = 0; j < kSegments; ++j)
    m.triangles.insert(m.triangles.end(), {center, center + 1 + j, center + 2 + j});
}

void Grid(Mesh& m, int cells, float size, Vector3 u, Vector3 v, Vector3 n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; j <= cells; ++j) {
      // s and t run from 0 to 1 and are centred below; 10 cells over size 10 give 121 vertices
      // spaced 1 apart.
      const float s = static_cast<float>(j) / cells, t = static_cast<float>(i) / cells;
      m.vertices.push_back(u * ((s - 0.5f) * size) + v * ((t - 0.5f) * size));
      m.normals.push_back(n);
      m.uv.push_back({s, t});
    }
  const auto row = static_cast<std::uint32_t>(cells + 1);
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      const std::uint32_t a = base + static_cast<std::uint32_t>(i) * row + j;
      AddQuad(m, a, a + 1, a + row + 1, a + row);
    }
}
}  // namespace

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds();
  } else {
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& p : vertices) {
      lo = Vector3::Min(lo, p);
      hi = Vector3::Max(hi, p);
    }
    bounds.SetMinMax(lo, hi);
  }
  // The version also rises for an empty mesh, so that change is noticed too.
  ++version;
}

std::shared_ptr<Mesh> Mesh::Build(PrimitiveType type) {
  auto m = std::make_shared<Mesh>();
  m->name = EnumName(type);
  switch (type) {
    case PrimitiveType::Cube:
      Cube(*m);
      break;
    case PrimitiveType::Sphere: {
      std::vector<ProfilePoint> p;
      Hemisphere(p, 0.5f, 0, false, 0, 0.5f);
      p.pop_back();  // the equator is shared
      Hemisphere(p, 0.5f, 0, true, 0.5f, 1);
      Lathe(*m, p);
      break;
    }
    case PrimitiveType::Capsule: {
      std::vector<ProfilePoint> p;
      // Both equators are kept here: they lie at y -0.5 and 0.5, and the strip between them forms
      // the straight wall, with v from 0.25 to 0.75.
      Hemisphere(p, 0.5f, -0.5f, false, 0, 0.25f);
      Hemisphere(p, 0.5f, 0.5f, true, 0.75f, 1);
      Lathe(*m, p);
      break;
    }
    case PrimitiveType::Cylinder:
      Lathe(*m, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}});
      Disc(*m, 1, 0.5f, 1);
      Disc(*m, -1, 0.5f, -1);
      break;
    case PrimitiveType::Quad:
      Grid(*m, 1, 1, Vector3::right, Vector3::up, Vector3::back);
      break;
    case PrimitiveType::Plane:
      Grid(*m, 10, 10, Vector3::right, Vector3::forward, Vector3::up);
      break;
  }
  FixWinding(*m);
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
  static std::array<std::shared_ptr<const Mesh>, 6> cache;
  const auto i = static_cast<size_t>(type);
  // A negative value turns into a huge index in the cast, so this check catches it as well.
  if (i >= cache.size()) return nullptr;
  if (!cache[i]) cache[i] = Build(type);
  return cache[i];
}
