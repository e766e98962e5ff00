/*
 * Records where a moving object has been and turns those points into the vertices of a fading
 * line. Enabled trails sit in a shared list; Tick ages and extends the points of each, and
 * BuildVertices reads them without changing anything. Points are appended in time order, which
 * both the expiry and the head-first walk rely on.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/data/Reflect.h"

void TrailRenderer::Reflect(Reflector<TrailRenderer>& r) {
  r.Base<Renderer>()
      .Field("time", &TrailRenderer::time)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("textureMode", &TrailRenderer::textureMode)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("autodestruct", &TrailRenderer::autodestruct);
}
HW_REGISTER_COMPONENT(TrailRenderer)

namespace {
std::vector<TrailRenderer*>& List() {
  static std::vector<TrailRenderer*> list;
  return list;
}
}  // namespace

const std::vector<TrailRenderer*>& TrailRenderer::All() { return List(); }

// Does nothing if OnDisable already removed it; either way no dangling pointer stays in the list.
TrailRenderer::~TrailRenderer() { std::erase(List(), this); }

void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  std::erase(List(), this);
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  auto& list = List();
  // Guards against a second entry, which would list the trail twice.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  // A trail that was switched off starts afresh where it is now.
  Clear();
}

void TrailRenderer::Clear() {
  points_.clear();
  hadPoints_ = false;
}

Vector3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[static_cast<size_t>(index)].position : Vector3::zero;
}

void TrailRenderer::Tick(float now) {
  // Oldest points come first, so the first live one ends the expired run. With time 5 and now 12,
  // a point from 7 goes and one from 8 stays.
  const auto expired = std::find_if(points_.begin(), points_.end(),
                                    [&](const TrailPoint& p) { return now - p.time < time; });
  points_.erase(points_.begin(), expired);
  if (emitting) {
    const Vector3 here = transform()->position();
    // Measured from the last recorded point, not the last frame, so slow movement adds up until it
    // counts.
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
      points_.push_back({here, now});
  }
  if (!points_.empty()) hadPoints_ = true;
  // An emitting trail has just recorded a point if it had none, so this fires only once emitting
  // is off. hadPoints_ spares a trail that never recorded any.
  if (autodestruct && hadPoints_ && points_.empty() && !destroyRequested()) Destroy(gameObject());
}

std::vector<LineVertex> TrailRenderer::BuildVertices(float now) const {
  std::vector<Vector3> pts;
  std::vector<float> ages;
  if (emitting) {
    const Vector3 here = transform()->position();
    // Skipped when the newest point is already here, which would double the head.
    if (points_.empty() || !(points_.back().position == here)) {
      pts.push_back(here);
      ages.push_back(0);
    }
  }
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    pts.push_back(it->position);
    // Age runs from 0 when recorded to 1 at expiry: 2 seconds old with time 5 gives 0.4. A
    // lifetime of zero or less counts as fully aged, avoiding the division.
    ages.push_back(time > 0 ? (now - it->time) / time : 1.0f);
  }
  return BuildLineVertices(pts, ages, startWidth * widthMultiplier, endWidth * widthMultiplier, startColor,
                           endColor, textureMode);
}
