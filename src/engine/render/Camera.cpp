/*
 * Maintains the list of enabled cameras and converts points between world, viewport and screen
 * space. OnEnable adds a camera to the list, while OnDisable and the destructor remove it, so the
 * raw pointers do not outlive their cameras. Screen conversions pass through viewport space, which
 * relies on HalfExtentsAt for the view size at a depth. Matrices and the pixel rectangle are
 * recomputed on each call, so transform, field and screen changes take effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/render/Screen.h"

namespace {
// Built on first use, so it does not depend on the initialisation order of other globals. The list
// does not own the cameras.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

void Camera::Reflect(Reflector<Camera>& r) {
  r.Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("rect", &Camera::rect);
}
HW_REGISTER_COMPONENT(Camera)

void Camera::OnEnable() {
  auto& list = Enabled();
  // A repeated enable must not list the camera twice; it keeps its earlier place.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

// Also when destroyed without a last OnDisable (a torn-down world).
Camera::~Camera() { std::erase(Enabled(), this); }

Camera* Camera::main() {
  for (Camera* c : Enabled())
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

// This is the live list: enabling or disabling a camera while iterating over it can invalidate the
// iterators.
const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const float x0 = Mathf::Clamp01(rect.xMin()), y0 = Mathf::Clamp01(rect.yMin());
  const float x1 = Mathf::Clamp01(rect.xMax()), y1 = Mathf::Clamp01(rect.yMax());
  // Edges are clamped to the screen, and max prevents a negative size. With x = 0.5 and width = 1
  // on an 800 pixel screen, the span is 400..800.
  return Rect::MinMaxRect(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(Mathf::Round(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(Mathf::Round(pixelRect().height)); }

float Camera::aspect() const {
  const Rect r = pixelRect();
  // An empty view falls back to 1 to avoid dividing by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  // Uses unit scale, so scaling the camera's object does not distort the view.
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one);
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
  if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
  const float h = orthographicSize, w = orthographicSize * aspect();
  return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Vector2 Camera::HalfExtentsAt(float z) const {
  // Perspective extents grow with depth: 60 degrees at z = 10 gives tan(30) * 10, about 5.77.
  // Orthographic extents ignore z.
  const float h = orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * z;
  return {h * aspect(), h};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector2 half = HalfExtentsAt(v.z);
  // A point in the camera's own plane has no perspective projection; keep the result finite.
  if (Mathf::Abs(half.y) < 1e-12f) half = {1e-12f * aspect(), 1e-12f};
  // Maps -half..half to 0..1. Behind a perspective camera half is negative and x and y come out
  // mirrored, so callers should check the sign of the returned z.
  return {v.x / half.x * 0.5f + 0.5f, v.y / half.y * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  // The depth in viewport.z matters: in perspective, z = 0 collapses every x and y onto the camera
  // position.
  const Vector2 half = HalfExtentsAt(viewport.z);
  const Vector3 v{(viewport.x * 2 - 1) * half.x, (viewport.y * 2 - 1) * half.y, viewport.z};
  return cameraToWorldMatrix().MultiplyPoint3x4(v);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  // An empty pixel rectangle yields 0 instead of a division by zero.
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f, r.height > 0 ? (screen.y - r.y) / r.height : 0.0f,
          screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) return Ray(onNear, transform()->forward());
  // The direction runs from the eye through the near-plane point, so perspective needs a non-zero
  // nearClipPlane. Orthographic rays are parallel and took the branch above.
  return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void FieldCodec<Rect, void>::Load(Rect& v, const nlohmann::json& j, LoadContext& ctx) {
  // Zeroed first, so the rectangle is built from defined values even if an element is not written.
  float f[4] = {};
  hw_codec::FloatArray(j, ctx, f, 4, 4, "a rectangle [x, y, width, height]");
  v = Rect(f[0], f[1], f[2], f[3]);
}
