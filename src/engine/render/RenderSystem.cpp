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

void NullRenderBackend::Draw(const RenderFrame&) { ++framesDrawn; }

NullRenderBackend& RenderSystem::nullBackend() {
  static NullRenderBackend b;
  return b;
}

void RenderSystem::SetBackend(RenderBackend* backend) { g_backend = backend; }

RenderBackend& RenderSystem::backend() { return g_backend ? *g_backend : nullBackend(); }

void RenderSystem::AdvanceEffects(float deltaTime, float unscaledDeltaTime) {
  // Copies: a finished system may switch its object off or destroy it. Kept for their capacity;
  // taken out while in use in case a hook gets here again.
  static std::vector<ParticleSystem*> systemsKept;
  static std::vector<TrailRenderer*> trailsKept;
  std::vector<ParticleSystem*> systems = std::move(systemsKept);
  systems.assign(ParticleSystem::All().begin(), ParticleSystem::All().end());
  for (ParticleSystem* ps : systems)
    if (ps->isActiveAndEnabled()) ps->Simulate(ps->main.useUnscaledTime ? unscaledDeltaTime : deltaTime);
  std::vector<TrailRenderer*> trails = std::move(trailsKept);
  trails.assign(TrailRenderer::All().begin(), TrailRenderer::All().end());
  for (TrailRenderer* trail : trails)
    if (trail->isActiveAndEnabled()) trail->Tick(Time::time);
  systems.clear();
  trails.clear();
  systemsKept = std::move(systems);
  trailsKept = std::move(trails);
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
  AdvanceEffects(Time::deltaTime, Time::unscaledDeltaTime);
  // The null backend draws nothing: it is told of the frame without one being gathered.
  if (&backend() == &nullBackend()) {
    ++nullBackend().framesDrawn;
    return;
  }
  backend().Draw(CollectFrame());
}
