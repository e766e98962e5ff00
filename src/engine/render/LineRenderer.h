#pragma once
// A polyline drawn as a camera-facing strip.
#include <span>
#include <vector>

#include "engine/render/LineGeometry.h"
#include "engine/render/Renderer.h"

class LineRenderer : public Renderer {
 public:
  float startWidth = 1;
  float endWidth = 1;
  float widthMultiplier = 1;  // applies to both widths
  Color startColor = Color::white;
  Color endColor = Color::white;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  bool useWorldSpace = true;  // false: positions are in this object's local space
  bool loop = false;          // joins the last point back to the first

  static void Reflect(Reflector<LineRenderer>& r);

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points start at the origin; extra points are dropped.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (and read as zero).
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::span<const Vector3> positions);
  const std::vector<Vector3>& GetPositions() const { return positions_; }

  // The points in world space (with the first repeated at the end when looping).
  std::vector<Vector3> WorldPositions() const;
  std::vector<LineVertex> BuildVertices() const;

 private:
  std::vector<Vector3> positions_;
};
