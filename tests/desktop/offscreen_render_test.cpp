// The GL renderer drawing into SDL's offscreen surface, one kind of thing at a time, read back
// from the framebuffer.
#include <stb/stb_image_write.h>

#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/DesktopRenderer.h"
#include "platform/services/Platform.h"
#include "support/EngineFixture.h"

namespace {

// Colour channels run from 0 to 255. lum weighs them 3 : 6 : 1 in whole numbers, so white gives
// 255 and pure red 76.
struct Rgb {
  int r, g, b;
  int lum() const { return (r * 3 + g * 6 + b) / 10; }
};

struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> px;  // bottom-up
  // Row 0 is the bottom of the screen, so a larger y is higher up. A pixel takes 4 bytes, of which
  // the fourth is dropped. Coordinates are not checked and must lie inside the frame.
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  // Pixels of a rectangle (bottom-left origin) that pass `pred`.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
};

// The margins leave room for small deviations in what the driver draws, yet keep the two tests
// from matching the same pixel.
bool IsRed(Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool IsBlack(Rgb c) { return c.r < 20 && c.g < 20 && c.b < 20; }

// The window is opened once for the whole suite, while each test gets a fresh engine from the base
// fixture. If opening fails, the tests are skipped with the stored error.
class OffscreenRenderTest : public EngineTest {
 protected:
  static void SetUpTestSuite() {
    DesktopOptions o;
    o.offscreen = true;
    o.fixedFrames = true;
    o.sound = false;
    // Closing after a failed start leaves isOpen() as the one thing SetUp has to ask.
    if (DesktopApp::Open(o, openError_) != DesktopResult::Ok) DesktopApp::Close();
  }
  static void TearDownTestSuite() { DesktopApp::Close(); }

  void SetUp() override {
    EngineTest::SetUp();
    if (!DesktopApp::isOpen()) GTEST_SKIP() << "no offscreen GL: " << openError_;
    savedHeadless_ = Application::headless;
    Application::headless = false;
  }
  void TearDown() override {
    Application::headless = savedHeadless_;
    Platform::ResetServices();
    EngineTest::TearDown();
  }

 public:  // for the scene builders of the table below

  // An orthographic camera showing 10 units of height around the origin, looking along +z.
  Camera* MakeCamera(Color background, Rect rect = {0, 0, 1, 1}) {
    GameObject* go = GameObject::Create("Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    // This is half the visible height: 10 units over 960 pixels make 96 pixels a unit, and the 540
    // pixels of width show 5.625 units. The pixel positions in the tests follow from this, with
    // the origin at (270, 480).
    cam->orthographicSize = 5;
    cam->backgroundColor = background;
    cam->rect = rect;
    return cam;
  }
  // Works for components that have SetSharedMaterial; the material may be null, as the text case
  // below passes it.
  template <class R>
  R* Make(const char* name, std::shared_ptr<Material> material, Vector3 position = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<R>();
    r->SetSharedMaterial(std::move(material));
    return r;
  }
  MeshRenderer* MakeMesh(PrimitiveType type, std::shared_ptr<Material> m, Vector3 scale) {
    auto* mr = Make<MeshRenderer>("Mesh", std::move(m));
    mr->gameObject()->AddComponent<MeshFilter>()->primitive = type;
    mr->transform()->SetLocalScale(scale);
    return mr;
  }
  static std::shared_ptr<Material> Mat(ShaderKind shader, Color color = Color::white, Texture* tex = nullptr) {
    auto m = Material::Create("test", shader);
    m->color = color;
    m->mainTexture = tex;
    return m;
  }
  // Advances the engine first and then reads back, so the result shows the last of these frames.
  // ReadFrame fills in the width and height along with the pixels.
  Frame Draw(int frames = 1) {
    Frames(frames);
    Frame f;
    f.px = DesktopApp::ReadFrame(f.width, f.height);
    return f;
  }

  static inline std::string openError_;
  bool savedHeadless_ = false;
  Transform* trailMover_ = nullptr;  // moved across the screen frame by frame
};

TEST_F(OffscreenRenderTest, FrontFacesShowAndFacesTurnedAwayAreCulled) {
  MakeCamera(Color::black);
  MeshRenderer* quad = MakeMesh(PrimitiveType::Quad, Mat(ShaderKind::Unlit, Color::red), {4, 4, 1});
  Frame f = Draw();
  ASSERT_EQ(f.width, 540);
  ASSERT_EQ(f.height, 960);
  EXPECT_TRUE(IsRed(f.At(270, 480)));
  // Half a turn about the vertical axis leaves the quad in the same place but shows the camera its
  // back, so the background has to appear at the centre.
  quad->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
  f = Draw();
  EXPECT_TRUE(IsBlack(f.At(270, 480)));
  // Mirrored by a negative scale, its triangles wind the other way round but it still faces
  // the camera.
  quad->transform()->SetRotation(Quaternion::identity);
  quad->transform()->SetLocalScale({-4, 4, 1});
  f = Draw();
  EXPECT_TRUE(IsRed(f.At(270, 480)));
}

TEST_F(OffscreenRenderTest, LitMeshesAreBrighterTowardsTheLightAndNeverBlackInShadow) {
  MakeCamera(Color::black);
  MakeMesh(PrimitiveType::Sphere, Mat(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f)), {8, 8, 8});
  const Frame f = Draw();
  // The sun is high on the left: upper left is lit, lower right only by the ambient light.
  const Rgb lit = f.At(270 - 110, 480 + 200), shadow = f.At(270 + 110, 480 - 200);
  EXPECT_GT(lit.lum(), shadow.lum() * 3 / 2) << lit.lum() << " vs " << shadow.lum();
  EXPECT_GT(shadow.lum(), 50);
  EXPECT_TRUE(IsBlack(f.At(10, 10)));
}

TEST_F(OffscreenRenderTest, FileTexturesAreDecodedTheRightWayUp) {
  // Rows top-down as PNG stores them: red, green over blue, white.
  const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::filesystem::create_directories(dir_ / "textures");
  ASSERT_TRUE(stbi_write_png((dir_ / "textures/desktop_test_quadrants.png").c_str(), 2, 2, 4, px, 8));
  MakeCamera(Color::black);
  Texture* tex = Texture::Get("desktop_test_quadrants");
  // Point filtering keeps the four texels from blending, so each quadrant has one pure colour to
  // test.
  tex->filterMode = FilterMode::Point;
  MakeMesh(PrimitiveType::Quad, Mat(ShaderKind::Unlit, Color::white, tex), {8, 8, 1});
  const Frame f = Draw();
  // The quad is 768 pixels wide, so each texel covers 384 pixels a side and an offset of 100 lands
  // inside its quadrant. Since y grows upwards, the first PNG row has to appear at 480 + dy; an
  // upside-down texture would show blue where red is expected.
  const int dx = 100, dy = 100;
  EXPECT_TRUE(IsRed(f.At(270 - dx, 480 + dy)));
  const Rgb tr = f.At(270 + dx, 480 + dy), bl = f.At(270 - dx, 480 - dy), br = f.At(270 + dx, 480 - dy);
  EXPECT_TRUE(tr.g > 200 && tr.r < 60 && tr.b < 60);
  EXPECT_TRUE(bl.b > 200 && bl.r < 60 && bl.g < 60);
  EXPECT_TRUE(br.r > 200 && br.g > 200 && br.b > 200);
}

TEST_F(OffscreenRenderTest, AnUntexturedLineIsDrawnAsATwistedRope) {
  MakeCamera(Color::black);
  auto* line = Make<LineRenderer>("Rope", Mat(ShaderKind::Lit));
  line->startWidth = line->endWidth = 1;
  line->textureMode = LineTextureMode::Tile;
  const std::vector<Vector3> pts = {{0, 4, 0}, {0, -4, 0}};
  line->SetPositions(pts);
  const Frame f = Draw();
  int dark = 0, light = 0, rope = 0;
  // The line runs from y = 96 to y = 864, so these 560 rows stay clear of its ends.
  for (int y = 200; y < 760; ++y) {
    const Rgb c = f.At(270, y);
    // Warm means red over green over blue with a visible gap between red and blue, which rules out
    // greys and the black background.
    if (c.r >= c.g && c.g >= c.b && c.r > c.b + 15) ++rope;
    if (c.lum() < 70) ++dark;
    if (c.lum() > 120) ++light;
  }
  EXPECT_GT(rope, 500);              // warm hemp all along
  EXPECT_GT(dark, 20);               // grooves between the strands
  EXPECT_GT(light, 100);             // and their lit ridges
  EXPECT_TRUE(IsBlack(f.At(270 + 60, 480)));  // one unit wide: 48 pixels
}

TEST_F(OffscreenRenderTest, EachKindOfRendererDraws) {
  // build sets up the scene, frames says how many are drawn, and at least atLeast pixels of the
  // rectangle must pass pred. Where atLeast equals the area, as for the sprite, every pixel has to
  // pass.
  struct Case {
    const char* name;
    std::function<void(OffscreenRenderTest&)> build;
    int frames;
    int x0, y0, x1, y1;  // where to look
    std::function<bool(Rgb)> pred;
    int atLeast;
    bool cornerClear = true;  // the top-left corner keeps the black background
  };
  const Case cases[] = {
      {"trail behind a moving object",
       [](OffscreenRenderTest& t) {
         auto* trail = t.Make<TrailRenderer>("Trail", Mat(ShaderKind::Unlit), {-2, 0, 0});
         trail->startWidth = trail->endWidth = 0.5f;
         trail->minVertexDistance = 0.01f;
         // The loop below moves this transform by 4/30 of a unit between frames, in 29 steps from
         // x = -2 to about 1.87. In pixels that is from 78 to about 449, so the trail spans the
         // area from 200 to 330.
         t.trailMover_ = trail->transform();
       },
       30, 200, 470, 330, 490, [](Rgb c) { return c.lum() > 150; }, 1500},
      {"additive particles",
       [](OffscreenRenderTest& t) {
         auto* ps = t.Make<ParticleSystem>("Glow", Mat(ShaderKind::Additive, Color(1, 0.5f, 0.1f)));
         // No speed, no steady emission and a single burst of one leave one particle resting at
         // the centre. Its size of 2 units is 192 pixels, far wider than the 20 by 20 area looked
         // at.
         ps->main.startSpeed = 0;
         ps->main.startSize = 2;
         ps->main.startLifetime = 5;
         ps->emission.rateOverTime = 0;
         ps->emission.bursts = {ParticleBurst{0, 1}};
         ps->shape.enabled = false;
         ps->Play();
       },
       2, 260, 470, 280, 490, [](Rgb c) { return c.r > 200 && c.g > 80 && c.r > c.g && c.g > c.b; }, 300},
      {"sprite",
       [](OffscreenRenderTest&) {
         Sprite* s = Sprite::Create("desktop_test_green", Texture::Solid("desktop_test_green", 4, 4, Color::green), {},
                                    {0.5f, 0.5f}, 1);
         GameObject::Create("Sprite")->AddComponent<SpriteRenderer>()->sprite = s;
       },
       1, 200, 410, 340, 550, [](Rgb c) { return c.g > 200 && c.r < 50 && c.b < 50; }, 140 * 140},
      {"world text",
       [](OffscreenRenderTest& t) {
         auto* text = t.Make<TextMesh>("Label", nullptr);
         text->text = "WWW";
         text->fontSize = 40;
         text->characterSize = 0.5f;
         text->anchor = TextAnchor::MiddleCenter;
       },
       1, 100, 380, 440, 580, [](Rgb c) { return c.lum() > 200; }, 2000},
      {"overlay image",
       [](OffscreenRenderTest&) {
         GameObject* canvas = GameObject::Create("Canvas");
         canvas->AddComponent<RectTransform>();
         canvas->AddComponent<Canvas>();
         GameObject* img = GameObject::Create("Panel");
         img->transform()->SetParent(canvas->transform(), false);
         auto* rt = img->AddComponent<RectTransform>();
         // Centred on the screen, this covers x from 170 to 370 and y from 430 to 530. The area
         // looked at is 5 pixels smaller on each side, which keeps the edges out of the count.
         rt->SetSizeDelta({200, 100});
         img->AddComponent<Image>()->color = Color::magenta;
       },
       1, 175, 435, 365, 525, [](Rgb c) { return c.r > 240 && c.b > 240 && c.g < 20; }, 190 * 90},
      {"physics debug lines",
       [](OffscreenRenderTest&) { DesktopApp::renderer()->AddDebugLine({-5, 0, 0}, {5, 0, 0}, Color::green); },
       // One pixel wide; multisampled it may straddle two rows at half strength.
       1, 0, 478, 540, 482, [](Rgb c) { return c.g > 100 && c.r < 30 && c.b < 30; }, 500},
      {"two cameras side by side",
       [](OffscreenRenderTest& t) { t.MakeCamera(Color::blue, {0.5f, 0, 0.5f, 1}); },
       1, 280, 0, 540, 960, [](Rgb c) { return c.b > 240 && c.r < 10; }, 260 * 960},
      {"toast over everything",
       [](OffscreenRenderTest& t) {
         // A white quad of 20 units fills the whole view, so the dark pixels counted can come only
         // from the toast on top. It covers the corner as well, hence the false at the end of this
         // case.
         t.MakeMesh(PrimitiveType::Quad, Mat(ShaderKind::Unlit), {20, 20, 1});
         Platform::ShowToast("Saved");
       },
       10, 230, 110, 310, 120, [](Rgb c) { return c.lum() < 60; }, 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    // This points into the world just reset, so it has to be cleared before the loop below tests
    // it; only the trail case sets it again.
    trailMover_ = nullptr;
    MakeCamera(Color::black, {0, 0, 1, 1});
    c.build(*this);
    // The first frame is drawn before any movement, so a trail begins at its starting place. The
    // loop adds the remaining frames - 1, which is none for cases with a single frame.
    Frames(1);
    for (int i = 1; i < c.frames; ++i) {
      if (trailMover_) trailMover_->SetPosition(trailMover_->position() + Vector3(4.0f / c.frames, 0, 0));
      Frames(1);
    }
    Frame f;
    f.px = DesktopApp::ReadFrame(f.width, f.height);
    const int n = f.Count(c.x0, c.y0, c.x1, c.y1, c.pred);
    EXPECT_GE(n, c.atLeast);
    // Outside the looked-at area most of the screen stays as cleared.
    if (c.cornerClear) {
      // Rows count from the bottom, so y = 950 of 960 is near the top edge.
      EXPECT_TRUE(IsBlack(f.At(5, 950))) << "corner";
    }
  }
}

}  // namespace
