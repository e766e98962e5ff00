/*
 * Moves particles and trails forward once per frame, then hands the backend a fresh list of what
 * to draw. OnRender ties the steps together: AdvanceEffects changes the scene, CollectFrame reads
 * the result and Draw receives it. The chosen backend is a process-wide pointer, with a built-in
 * null one behind it.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"

namespace {
RenderBackend* g_backend = nullptr;
// The comma expression makes the registration run during static initialisation, so no explicit
// call is needed.
const bool registered = (World::RegisterSystemFactory([] { return std::make_unique<RenderSystem>(); }), true);
}  // namespace

void NullRenderBackend::Draw(const RenderFrame& frame) {
  ++framesDrawn;
  lastRendererCount = frame.renderers.size();
}

NullRenderBackend& RenderSystem::nullBackend() {
  static NullRenderBackend b;
  return b;
}

void RenderSystem::SetBackend(RenderBackend* backend) { g_backend = backend; }

RenderBackend& RenderSystem::backend() { return g_backend ? *g_backend : nullBackend(); }

void RenderSystem::AdvanceEffects(float deltaTime, float unscaledDeltaTime) {
  // Copies: a finished system may switch its object off or destroy it.
  const std::vector<ParticleSystem*> systems = ParticleSystem::All();
  for (ParticleSystem* ps : systems)
    if (ps->isActiveAndEnabled()) ps->Simulate(ps->main.useUnscaledTime ? unscaledDeltaTime : deltaTime);
  // Taken after the particle loop, so it reflects what finished systems changed. Trails follow
  // Time::time, so a custom deltaTime moves the particles but not them.
  const std::vector<Renderer*> renderers = Renderer::All();
  for (Renderer* r : renderers)
    if (auto* trail = dynamic_cast<TrailRenderer*>(r); trail && trail->isActiveAndEnabled()) trail->Tick(Time::time);
}

RenderFrame RenderSystem::CollectFrame() {
  RenderFrame f;
  for (Camera* c : Camera::allCameras())
    if (c->isActiveAndEnabled()) f.cameras.push_back(c);
  // Stable, so cameras of equal depth keep their order from allCameras().
  std::stable_sort(f.cameras.begin(), f.cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Renderer* r : Renderer::All())
    if (r->isActiveAndEnabled() && !r->destroyRequested()) f.renderers.push_back(r);
  f.canvases = Canvas::DrawOrder();
  return f;
}

void RenderSystem::OnRender() {
  // Must come before CollectFrame, which then leaves out renderers that an effect has just
  // disabled.
  AdvanceEffects(Time::deltaTime, Time::unscaledDeltaTime);
  backend().Draw(CollectFrame());
}
