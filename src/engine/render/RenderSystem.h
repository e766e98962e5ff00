#pragma once
// Once per frame, after LateUpdate: advances particle systems (scaled time unless a system asks
// for unscaled) and trails (Time::time), then hands what is visible to the render backend. The
// backend is owned by the application (a window's renderer, or the null backend headless, for
// which no frame is gathered).
#include <vector>

#include "engine/core/World.h"

class Camera;
class Renderer;
class Canvas;

struct RenderFrame {
  std::vector<Camera*> cameras;      // enabled, by depth (lowest first)
  std::vector<Renderer*> renderers;  // enabled renderers on active objects
  std::vector<Canvas*> canvases;     // overlay canvases, by sortingOrder (lowest first)
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Draw(const RenderFrame& frame) = 0;
};

// Draws nothing; counts frames so headless runs can tell the renderer ran.
class NullRenderBackend final : public RenderBackend {
 public:
  void Draw(const RenderFrame& frame) override;
  long long framesDrawn = 0;
};

class RenderSystem final : public EngineSystem {
 public:
  int order() const override { return 1000; }  // after the UI has laid itself out
  void OnRender() override;

  // Not owned; nullptr restores the built-in null backend.
  static void SetBackend(RenderBackend* backend);
  static RenderBackend& backend();
  static NullRenderBackend& nullBackend();
  // The frame as the backend would get it now.
  static RenderFrame CollectFrame();
  // Particles and trails, advanced by `deltaTime` / to Time::time (the first half of OnRender).
  static void AdvanceEffects(float deltaTime, float unscaledDeltaTime);
};
