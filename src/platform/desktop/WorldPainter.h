#pragma once
// Draws the world's renderers for one camera: meshes lit by the scene light, lines and trails as
// camera-facing strips, particles as camera-facing quads, sprites and world-space text.
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "platform/desktop/GlResources.h"
#include "platform/desktop/WorldGeometry.h"

class Camera;
class Renderer;
class Material;

struct CameraView {
  const Camera* camera = nullptr;
  Matrix4x4 viewProj;
  ViewPoint view;
  Vector3 right = Vector3::right, up = Vector3::up;
  float pixelHeight = 1;  // of the camera's viewport
  float fieldOfView = 60;
  float orthographicSize = 5;
  static CameraView Of(const Camera& cam);
  // Screen pixels per world unit at `p` (for picking a text raster size).
  float PixelsPerUnit(Vector3 p) const;
};

struct DebugLine {
  Vector3 from, to;
  Color color;
};

class WorldPainter {
 public:
  explicit WorldPainter(GlResources& gl) : gl_(gl) {}

  // Opaque renderers draw first, with depth writes; the rest after, farthest first.
  static bool IsTransparent(Renderer* r);
  static int Queue(Renderer* r);
  static Vector3 SortPoint(Renderer* r);

  void Draw(Renderer* r, const CameraView& cam);
  void DrawDebugLines(const std::vector<DebugLine>& lines, const CameraView& cam);

 private:
  void DrawMesh(Renderer* r, const CameraView& cam);
  void DrawStrip(Renderer* r, const CameraView& cam);
  void DrawParticles(Renderer* r, const CameraView& cam);
  void DrawSprite(Renderer* r, const CameraView& cam);
  void DrawTextMesh(Renderer* r, const CameraView& cam);
  void UseBatch(const CameraView& cam, const Color& tint, bool lit);
  GlResources& gl_;
};
