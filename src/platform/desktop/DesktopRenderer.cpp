/*
 * Turns a render frame into GL calls. Draw walks the frame's cameras in order, sorts the renderers
 * each one sees and passes them to the world painter, then lets the UI painter put canvases and
 * the toast on top of the whole screen. Both painters work on the one set of GL resources that
 * Init fills, so Init has to succeed before the first Draw. Debug lines pile up between frames and
 * are emptied once a frame has been drawn.
 */
#include "platform/desktop/DesktopRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "platform/desktop/GlMsaaTarget.h"
#include "platform/desktop/GlResources.h"
#include "platform/desktop/GlShaderSources.h"
#include "platform/desktop/UiPainter.h"
#include "platform/desktop/WorldPainter.h"
#include "platform/services/Platform.h"

namespace {
// Shown where no camera draws.
constexpr Color kBackdrop{0.53f, 0.74f, 0.93f, 1.0f};

struct Item {
  Renderer* renderer;
  int queue;
  float distance;
};

// Mesa's CPU rasterisers (and Google's): every sample is paid for on the CPU.
bool IsSoftwareRenderer() {
  // Needs a current context. A null name counts as hardware, which leaves multisampling on.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  const std::string renderer = name;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (renderer.find(soft) != std::string::npos) return true;
  return false;
}
}  // namespace

// The painters are constructed from gl, so gl has to stay declared above them: members are built
// in this order and destroyed in reverse.
struct DesktopRenderer::Impl {
  GlResources gl;
  GlMsaaTarget msaa;
  WorldPainter world{gl};
  UiPainter ui{gl};
  std::vector<DebugLine> debugLines;
  std::string fontProblem;
  int64_t frames = 0;
};

DesktopRenderer::DesktopRenderer() : impl_(std::make_unique<Impl>()) {}
DesktopRenderer::~DesktopRenderer() = default;

const std::string& DesktopRenderer::fontProblem() const { return impl_->fontProblem; }
FontCache& DesktopRenderer::fonts() { return impl_->gl.fonts; }

bool DesktopRenderer::Init(std::string& error, const std::string& fontDir) {
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available";
    return false;
  }
  // Settled before the first Draw, so the multisampled target is never created on a CPU
  // rasteriser.
  if (IsSoftwareRenderer()) impl_->msaa.Disable();
  GlResources& gl = impl_->gl;
  if (!gl.meshProgram.Build("mesh", gl_shaders::kMeshVertex, gl_shaders::kMeshFragment, error) ||
      !gl.batchProgram.Build("batch", gl_shaders::kBatchVertex, gl_shaders::kBatchFragment, error))
    return false;
  for (GlProgram* p : {&gl.meshProgram, &gl.batchProgram}) {
    // Uniforms go to the program in use, so each is made current before its values are set.
    // Sampler 0 matches the texture unit that GlResources::BindTexture selects.
    p->Use();
    p->Set("uTex", 0);
    GlResources::SetLighting(*p);
  }
  gl.textures.CreateBuiltIns();
  gl.batch.Init();
  gl.fontsReady = gl.fonts.Open(fontDir, impl_->fontProblem);
  // Text measuring switches to these metrics only once the font has opened; a failure leaves its
  // reason in fontProblem and Init still succeeds.
  if (gl.fontsReady) gl.fonts.InstallMeasure();
  return true;
}

void DesktopRenderer::AddDebugLine(const Vector3& from, const Vector3& to, const Color& color) {
  impl_->debugLines.push_back({from, to, color});
}

void DesktopRenderer::Draw(const RenderFrame& frame) {
  // Tested ahead of beforeDraw, so a skipped frame gathers no debug lines, yet it still presents.
  if (skipDraw && skipDraw()) {
    if (present) present();
    return;
  }
  if (beforeDraw) beforeDraw();
  Impl& s = *impl_;
  const int w = Screen::width, h = Screen::height;
  const bool offscreenTarget = s.msaa.Bind(w, h);

  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  // With cameras present, black fills whatever their viewports leave uncovered.
  const Color bg = frame.cameras.empty() ? kBackdrop : Color::black;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The framebuffer stays opaque: blending never touches its alpha.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

  // Debug lines are drawn for one camera only, the main one or else the last in the frame, so
  // several views do not repeat them.
  const Camera* debugCamera = Camera::main();
  if (!debugCamera && !frame.cameras.empty()) debugCamera = frame.cameras.back();
  for (Camera* cam : frame.cameras) {
    const Rect pr = cam->pixelRect();
    const int x = static_cast<int>(pr.x), y = static_cast<int>(pr.y);
    // Sizes round to the nearest pixel while the origin truncates: a width of 269.5 becomes 270,
    // an x of 269.5 becomes 269. A rectangle that rounds to nothing is skipped.
    const int pw = static_cast<int>(pr.width + 0.5f), ph = static_cast<int>(pr.height + 0.5f);
    if (pw < 1 || ph < 1) continue;
    glViewport(x, y, pw, ph);
    glScissor(x, y, pw, ph);
    // glClear ignores the viewport, so the scissor is what keeps this camera's clear off the
    // others' pixels.
    glEnable(GL_SCISSOR_TEST);
    // Blended draws of the previous camera leave depth writes off, and a depth clear would then do
    // nothing.
    glDepthMask(GL_TRUE);
    if (cam->clearFlags == CameraClearFlags::SolidColor) {
      const Color c = cam->backgroundColor;
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    } else if (cam->clearFlags == CameraClearFlags::Depth) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    const CameraView view = CameraView::Of(*cam);
    std::vector<Item> opaque, transparent;
    for (Renderer* r : frame.renderers) {
      if (!cam->cullingMask.Contains(r->gameObject()->layer)) continue;
      const Vector3 p = WorldPainter::SortPoint(r);
      // Distance is measured along the view direction, not in a straight line: a point 4 ahead and
      // 3 to the side counts as 4, not 5.
      Item it{r, WorldPainter::Queue(r), Vector3::Dot(p - view.view.eye, view.view.forward)};
      (it.queue >= 2500 ? transparent : opaque).push_back(it);
    }
    // The sort is stable, so opaque renderers of equal queue keep the frame's order.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.queue < b.queue; });
    // Far to near so blending sees what is behind; sortingOrder first among equals in queue.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
      // Given equal queue and sortingOrder, a renderer at distance 8 is drawn before one at 3.
      return a.distance > b.distance;
    });
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a later draw at exactly the same depth show over the earlier one.
    glDepthFunc(GL_LEQUAL);
    for (const Item& it : opaque) s.world.Draw(it.renderer, view);
    for (const Item& it : transparent) s.world.Draw(it.renderer, view);
    if (cam == debugCamera) s.world.DrawDebugLines(s.debugLines, view);
  }

  s.ui.Begin(w, h);
  s.ui.DrawCanvases(frame.canvases);
  if (auto toast = Platform::Toast().Current()) s.ui.DrawToast(*toast);

  if (offscreenTarget) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    s.msaa.Resolve();
  }
  s.debugLines.clear();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Every 600 drawn frames, about ten seconds at 60 a second, the buffers of vanished meshes are
  // released.
  if (++s.frames % 600 == 0) s.gl.meshes.Collect();
  if (present) present();
}
