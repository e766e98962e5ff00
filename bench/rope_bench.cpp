// Cost of ropes in play: a frame with 8 hanging ropes of 40 segments (physics and the line
// update), the line update alone, and one fast swipe of 500 pixels in a single frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runner.h"
#include "engine/scene/Loader.h"
#include "game/managers/GameManager.h"
#include "game/managers/LevelManager.h"
#include "game/rope/TQCutter.h"
#include "game/rope/TQRopeLineRenderer.h"
#include "physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"

using TQRope::TQCutter;
using TQRope::TQRopeLineRenderer;

namespace {

constexpr int kRopes = 8;
constexpr int kSegments = 40;
constexpr float kSpacing = 0.12f;
constexpr float kTop = 4.5f;

// A camera, the managers a cut needs, and 8 ropes of 40 segments side by side, each holding a
// small weight, built from the shipped templates.
struct RopeScene {
  TQCutter* cutter = nullptr;
  std::vector<TQRopeLineRenderer*> ropes;

  RopeScene() {
    World::Reset();
    Input::Reset();
    PlayerPrefs::UseMemory();
    Runner::LoadConfig();
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    GameObject* container = GameObject::Create("Ropes");
    GameObject* managers = GameObject::Create("Managers");
    auto* game = managers->AddComponent<GameManager>();
    auto* levels = managers->AddComponent<LevelManager>();
    levels->ropeCutPrefab = Templates::Get("cut_rope");
    levels->levels.push_back(World::NewDetached("EmptyLevel"));
    game->ropesConatinerTrans = container->transform();
    GameObject* cutterObject = GameObject::Create("Cutter");
    cutter = cutterObject->AddComponent<TQCutter>();
    cutter->ropeLayer = LayerMask::GetMask({"Rope"});
    cutter->trailPrefab = Templates::Get("cutter_trail");
    game->cutter = cutter;
    for (int i = 0; i < kRopes; ++i) {
      const float x = -2.1f + 0.6f * static_cast<float>(i);
      GameObject* go = Object::Instantiate(Templates::Get("rope_line"), Vector3(x, kTop, 0), Quaternion::identity);
      auto* rope = go->GetComponent<TQRopeLineRenderer>();
      rope->length = kSegments;
      rope->distance = kSpacing;
      rope->endPoint->SetPosition({x, kTop - kSegments * kSpacing, 0});
      ropes.push_back(rope);
    }
    World::Frame(1.0 / 60);
    game->StartGame();
    for (int i = 0; i < 30; ++i) World::Frame(1.0 / 60);
  }
  ~RopeScene() {
    World::Reset();
    Input::Reset();
  }
};

void BM_FrameWith8RopesOf40Segments(benchmark::State& state) {
  RopeScene scene;
  for (auto _ : state) World::Frame(1.0 / 60);
  state.counters["segments"] = kRopes * kSegments;
}
BENCHMARK(BM_FrameWith8RopesOf40Segments)->Unit(benchmark::kMillisecond);

// The same ropes kept swinging: every second their ends are flung sideways again, so they never
// settle (a hanging scene sleeps; this is the cost while the player watches them swing).
void BM_FrameWith8SwingingRopes(benchmark::State& state) {
  RopeScene scene;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 60 == 0) {
      state.PauseTiming();
      const float push = (frame / 60) % 2 == 0 ? 3.0f : -3.0f;
      for (TQRopeLineRenderer* rope : scene.ropes)
        if (!rope->pieces.empty())
          if (auto* rb = rope->pieces.back()->GetComponent<Rigidbody>()) rb->SetVelocity({push, 0, 0});
      state.ResumeTiming();
    }
    World::Frame(1.0 / 60);
  }
  state.counters["segments"] = kRopes * kSegments;
}
BENCHMARK(BM_FrameWith8SwingingRopes)->Unit(benchmark::kMillisecond);

void BM_LineUpdateOf8RopesOf40Segments(benchmark::State& state) {
  RopeScene scene;
  for (auto _ : state)
    for (TQRopeLineRenderer* rope : scene.ropes) rope->Update();
  state.counters["points"] = kRopes * (kSegments + 2);
}
BENCHMARK(BM_LineUpdateOf8RopesOf40Segments)->Unit(benchmark::kMicrosecond);

// One frame of the cutter in which the pointer moved 500 pixels: 101 box casts. Across the
// ropes (range 0: cuts all 8) or through empty sky (range 1: every cast misses).
void BM_Fast500PixelSwipe(benchmark::State& state) {
  const bool acrossRopes = state.range(0) == 0;
  int cuts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      RopeScene scene;
      Camera* cam = Camera::main();
      const float y = acrossRopes ? kTop - 20 * kSpacing : kTop + 2.0f;
      const Vector3 from = cam->WorldToScreenPoint({-2.6f, y, 0});
      Input::Queue(InputEvent::PointerDown(0, {from.x, from.y}));
      World::Frame(1.0 / 60);
      Input::Queue(InputEvent::PointerMove(0, {from.x + 500.0f, from.y}));
      Input::BeginFrame();
      state.ResumeTiming();
      scene.cutter->Update();
      state.PauseTiming();
      cuts += static_cast<int>(GameManager::Instance->ropes.size());
    }
    state.ResumeTiming();
  }
  state.counters["casts"] = 500 / 5 + 1;
  state.counters["cuts"] = benchmark::Counter(cuts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Fast500PixelSwipe)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
