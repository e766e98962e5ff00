/*
 * Checks how a camera converts between world, screen and viewport points, casts rays from pixels,
 * is chosen as the main camera and fits its image into a viewport rectangle. The tests build
 * cameras through MakeCamera on a fixed 540 by 960 screen, so the expected pixels can be worked
 * out by hand. Screen x and y count from the bottom left, and z is the depth along the camera's
 * forward axis rather than the straight distance to the point.
 */
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "math/MathExpect.h"
#include "support/EngineFixture.h"

namespace {

class CameraTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(540, 960);
  }
  // Sets both the field of view and the orthographic size whatever the projection, so a test can
  // flip `orthographic` afterwards. The camera lives on the new object, so destroying that object
  // also ends the returned pointer.
  Camera* MakeCamera(Vector3 pos, Vector3 euler, bool ortho, const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Cam");
    go->tag = tag;
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = ortho;
    cam->fieldOfView = 60;
    cam->orthographicSize = 8;
    return cam;
  }
};

TEST_F(CameraTest, ScreenWorldScreenRoundTripsForBothProjections) {
  struct Case {
    bool ortho;
    Vector3 pos, euler;
    Rect viewport;
  };
  const Case cases[] = {
      {false, {0, 2, -10}, {10, 0, 0}, {0, 0, 1, 1}},
      {false, {3, -1, 4}, {-20, 135, 5}, {0.5f, 0.25f, 0.5f, 0.5f}},
      {true, {0, 5, -20}, {0, 0, 0}, {0, 0, 1, 1}},
      {true, {-2, 1, 7}, {30, -60, 0}, {0, 0, 0.5f, 1}},
  };
  // Some of these pixels lie outside the smaller viewports: (0, 0) is below and left of the one
  // that starts at pixel (270, 240). They must still convert both ways without clamping.
  const Vector3 screens[] = {{0, 0, 0.5f}, {270, 480, 10}, {539, 959, 3}, {100, 800, 42}, {512, 12, 1000}};
  for (const Case& c : cases) {
    Camera* cam = MakeCamera(c.pos, c.euler, c.ortho);
    cam->rect = c.viewport;
    for (Vector3 s : screens) {
      const Vector3 w = cam->ScreenToWorldPoint(s);
      // The depth is the distance along the camera's forward axis.
      EXPECT_NEAR(Vector3::Dot(w - c.pos, cam->transform()->forward()), s.z, 1e-3f);
      // The tolerance grows with depth because float error does: 0.002 up to depth 1, but 2 at
      // depth 1000.
      ExpectNear(cam->WorldToScreenPoint(w), s, 2e-3f * std::max(1.0f, s.z));
      const Vector3 v = cam->WorldToViewportPoint(w);
      ExpectNear(cam->ViewportToWorldPoint(v), w, 1e-3f * std::max(1.0f, s.z));
    }
    Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, KnownProjectionsAndMatricesAgree) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
  cam->fieldOfView = 90;
  const float aspect = 540.0f / 960.0f;
  // Straight ahead lands in the middle; the top edge at depth 10 is tan(45°) * 10 up.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {270, 480, 10}, 1e-3f);
  ExpectNear(cam->WorldToScreenPoint({0, 10, 10}), {270, 960, 10}, 1e-3f);
  // Half the width at depth 10 is 10 * 0.5625 = 5.625, which lands on the right edge.
  ExpectNear(cam->WorldToScreenPoint({10 * aspect, 0, 10}), {540, 480, 10}, 1e-3f);
  // The clip-space route through the matrices gives the same viewport point.
  const Vector3 p{1.5f, -2, 7};
  const Vector4 clip = cam->projectionMatrix() * Vector4(cam->worldToCameraMatrix().MultiplyPoint3x4(p), 1);
  const Vector3 v = cam->WorldToViewportPoint(p);
  EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, v.x, 1e-5f);
  EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, v.y, 1e-5f);
  EXPECT_NEAR(clip.w, v.z, 1e-5f);

  cam->orthographic = true;
  cam->orthographicSize = 5;
  ExpectNear(cam->WorldToViewportPoint({0, 5, 3}), {0.5f, 1, 3});
  ExpectNear(cam->WorldToViewportPoint({-5 * aspect, -5, 3}), {0, 0, 3});
  // The camera is at the origin without rotation, so p has the same y in camera space and the view
  // matrix can be left out. With size 5, y = -2 gives clip -0.4 and viewport 0.3.
  const Vector4 oclip = cam->projectionMatrix() * Vector4(p, 1);
  EXPECT_NEAR(oclip.y * 0.5f + 0.5f, cam->WorldToViewportPoint(p).y, 1e-5f);
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndPassesThroughTheWorldPoint) {
  for (bool ortho : {false, true}) {
    Camera* cam = MakeCamera({1, 2, -8}, {15, -25, 0}, ortho);
    const Vector3 forward = cam->transform()->forward();
    for (Vector3 s : {Vector3{10, 20, 0}, Vector3{270, 480, 0}, Vector3{500, 900, 0}}) {
      const Ray ray = cam->ScreenPointToRay(s);
      EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
      // Measured along forward: an off-centre perspective ray starts farther than nearClipPlane
      // from the camera position, yet still on the plane.
      EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform()->position(), forward), cam->nearClipPlane, 1e-4f);
      const Vector3 far = cam->ScreenToWorldPoint({s.x, s.y, 25});
      // The ray meets the world point of that pixel at depth 25.
      const float along = Vector3::Dot(far - ray.origin, ray.direction);
      ExpectNear(ray.GetPoint(along), far, 1e-3f);
      if (ortho) ExpectNear(ray.direction, forward, 1e-5f);
      // The expected z is the computed one, so only x and y are tested; ten units along a slanted
      // ray is not ten units of depth.
      ExpectNear(cam->WorldToScreenPoint(ray.GetPoint(10)), {s.x, s.y, cam->WorldToScreenPoint(ray.GetPoint(10)).z}, 2e-3f);
    }
    Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  Camera* other = MakeCamera({}, {}, false, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera({}, {}, false);
  Camera* b = MakeCamera({}, {}, true);
  EXPECT_EQ(Camera::main(), a);
  // A disabled component and an inactive object both drop out of the search, and enabling `a`
  // again puts it back ahead of `b`.
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  a->SetEnabled(true);
  EXPECT_EQ(Camera::main(), a);
  EXPECT_NE(other, nullptr);
}

TEST_F(CameraTest, ViewportRectPlacesTheImageOnThePartOfTheScreen) {
  Camera* cam = MakeCamera({0, 0, -10}, {}, false);
  cam->rect = Rect(0.5f, 0, 0.5f, 0.5f);
  EXPECT_EQ(cam->pixelWidth(), 270);
  EXPECT_EQ(cam->pixelHeight(), 480);
  EXPECT_FLOAT_EQ(cam->aspect(), 270.0f / 480.0f);
  // The image covers x 270 to 540 and y 0 to 480, so its centre is (405, 240).
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {405, 240, 10}, 1e-3f);
  ExpectNear(cam->ScreenToViewportPoint({270, 0, 1}), {0, 0, 1});
}

}  // namespace
