/*
 * Stores the line's points and produces its vertices on request. BuildVertices takes world-space
 * points from WorldPositions, scales the widths and passes everything to BuildLineVertices; the
 * stored points stay unchanged.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/data/Reflect.h"

void LineRenderer::Reflect(Reflector<LineRenderer>& r) {
  r.Base<Renderer>()
      .Field("positions", &LineRenderer::positions_)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("textureMode", &LineRenderer::textureMode)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop);
}
HW_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

// An index out of range is ignored, so SetPositionCount must make room first.
void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3::zero;
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
  positions_.assign(positions.begin(), positions.end());
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  std::vector<Vector3> out = positions_;
  if (!useWorldSpace) {
    // Affects positions alone; widths are not scaled by the transform.
    const Matrix4x4 m = transform()->localToWorldMatrix();
    for (Vector3& p : out) p = m.MultiplyPoint3x4(p);
  }
  // Repeats the first point to draw the closing segment, after the transform so both ends match
  // exactly. Two points or fewer have no area to close.
  if (loop && out.size() > 2) out.push_back(out.front());
  return out;
}

std::vector<LineVertex> LineRenderer::BuildVertices() const {
  // The empty list selects blending by distance along the line, closing segment included.
  return BuildLineVertices(WorldPositions(), {}, startWidth * widthMultiplier, endWidth * widthMultiplier,
                           startColor, endColor, textureMode);
}
