#pragma once
// A camera looking along its +z (left-handed, y up). Screen points are pixels from the
// bottom-left of the screen with z = depth along the camera's forward axis; viewport points
// are 0..1 across the camera's own rectangle.
#include <vector>

#include "engine/Engine.h"
#include "engine/data/EnumTraits.h"
#include "engine/render/Ray.h"
#include "engine/render/RectCodec.h"

template <class T>
class Reflector;

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };
HW_ENUM_NAMES(CameraClearFlags, {"SolidColor", 0}, {"Skybox", 0}, {"Depth", 1}, {"Nothing", 2})

class Camera : public Component {
 public:
  float fieldOfView = 60;       // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;   // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;              // lower draws first
  Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  LayerMask cullingMask = -1;
  Rect rect{0, 0, 1, 1};        // normalised viewport on the screen

  static void Reflect(Reflector<Camera>& r);
  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

  // The first enabled camera tagged "MainCamera"; nullptr when there is none.
  static Camera* main();
  // Enabled cameras, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // View matrix: world -> camera space (camera at the origin looking down +z).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  // Camera space -> OpenGL clip space (see Matrix4x4::Perspective / Ortho).
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // Rays start on the near plane.
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

 private:
  // Half extents of the view at depth z (perspective) or of the box (orthographic).
  Vector2 HalfExtentsAt(float z) const;
};
