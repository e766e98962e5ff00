#pragma once
// A streak behind a moving object: the object's world position is recorded every rendered
// frame (once it has moved minVertexDistance) and each point lives `time` seconds of game time.
#include <vector>

#include "engine/render/LineGeometry.h"
#include "engine/render/Renderer.h"

struct TrailPoint {
  Vector3 position;
  float time = 0;  // Time::time when recorded
};

class TrailRenderer : public Renderer {
 public:
  float time = 5;  // lifetime of a point, seconds
  float minVertexDistance = 0.1f;
  float startWidth = 1;  // at the head (newest point)
  float endWidth = 1;    // at the tail (points about to expire)
  float widthMultiplier = 1;
  Color startColor = Color::white;
  Color endColor = Color::white;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  bool emitting = true;       // false: no new points; the old ones still age out
  bool autodestruct = false;  // destroy the object once its trail has fully aged out

  static void Reflect(Reflector<TrailRenderer>& r);
  void OnEnable() override;
  void OnDisable() override;
  ~TrailRenderer() override;
  // The enabled trails, in the order they were enabled (as in Renderer::All).
  static const std::vector<TrailRenderer*>& All();

  // Removes every point (a teleported object leaves no streak back to where it was).
  void Clear();
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;
  const std::vector<TrailPoint>& points() const { return points_; }
  // Drops expired points and records the current position; run by the render system once per
  // frame with Time::time.
  void Tick(float now);
  // Head first: the current position (while emitting), then the recorded points newest first.
  std::vector<LineVertex> BuildVertices(float now) const;

 private:
  std::vector<TrailPoint> points_;  // oldest first
  bool hadPoints_ = false;
};
