// Cost of a frame with many running tweens, sequences and animators.
#include <benchmark/benchmark.h>

#include "engine/animation/Animator.h"
#include "engine/tween/TransformTweens.h"

static void BM_FrameWithTweens(benchmark::State& state) {
  // The world is global: a Reset at both ends keeps one run's objects out of the next, so the run
  // with 1000 does not also carry the 100 before it.
  World::Reset();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Transform* t = GameObject::Create("T")->transform();
    // Loops of -1 repeat without end, so the load does not fade however many iterations the
    // benchmark runs.
    DOMove(t, {1, 2, 3}, 1).SetLoops(-1, LoopType::Yoyo);
    DOScale(t, 2, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    // One cycle lasts 0.3 + 0.2 = 0.5 s, about 30 frames, before it starts over.
    Sequence s = Tweens::Sequence();
    s.Append(DOLocalRotate(t, {0, 0, 90}, 0.3f)).AppendInterval(0.2f).AppendCallback([] {}).SetLoops(-1);
  }
  for (auto _ : state) World::Frame(1.0 / 60.0);
  // The move, the scale and the sequence of an object count as one item each.
  state.SetItemsProcessed(state.iterations() * n * 3);
  World::Reset();
}
BENCHMARK(BM_FrameWithTweens)->Arg(100)->Arg(1000);

static void BM_FrameWithAnimators(benchmark::State& state) {
  World::Reset();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto* a = GameObject::Create("A")->AddComponent<Animator>();
    a->parameters.push_back({.name = "IsWalking", .type = AnimatorParameterType::Bool});
    for (const char* name : {"Idle", "Walk"}) {
      AnimatorState st;
      st.name = name;
      st.loop = true;
      a->states.push_back(st);
    }
    a->transitions.push_back({.from = "Idle", .to = "Walk", .conditions = {{.parameter = "IsWalking"}}});
    a->transitions.push_back(
        {.from = "Walk", .to = "Idle", .conditions = {{.parameter = "IsWalking", .mode = AnimatorConditionMode::IfNot}}});
  }
  bool walking = false;
  for (auto _ : state) {
    // Flipping the bool every frame makes the conditions of the two transitions true in turn.
    // Finding the animators and setting the bool is timed too.
    walking = !walking;
    for (auto* a : Object::FindObjectsOfType<Animator>()) a->SetBool("IsWalking", walking);
    World::Frame(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * n);
  World::Reset();
}
BENCHMARK(BM_FrameWithAnimators)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
