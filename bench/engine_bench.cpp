// Cost of the engine's own frame work and of copying templates.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/data/Reflect.h"

namespace {
// Times a frame over 1000 small components, and the copying and destroying of a detached 50-object
// template. Both use the same component, whose reflected reference gives each copied piece a link
// to its root. World is global, so each benchmark resets it before building and again when done.
class Spinner : public Component {
 public:
  float angle = 0;
  Ref<Transform> pivot;
  static void Reflect(Reflector<Spinner>& r) { r.Field("angle", &Spinner::angle).Field("pivot", &Spinner::pivot); }
  void Update() override { angle += Time::deltaTime; }
};
HW_REGISTER_COMPONENT(Spinner)

void BM_FrameWith1000Components(benchmark::State& state) {
  World::Reset();
  for (int i = 0; i < 100; ++i) {
    GameObject* go = GameObject::Create("G");
    for (int k = 0; k < 10; ++k) go->AddComponent<Spinner>();
  }
  // An untimed frame first, so the new components' first frame is not measured.
  World::Frame(1.0 / 60);
  for (auto _ : state) World::Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
  World::Reset();
}
BENCHMARK(BM_FrameWith1000Components);

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
  World::Reset();
  GameObject* root = World::NewDetached("Root");
  Transform* parent = root->transform();
  for (int i = 0; i < 49; ++i) {
    GameObject* go = World::NewDetached("Piece");
    // Seven chains of seven: pieces 0, 7, 14 and so on hang from the root, the others from the
    // piece before.
    go->transform()->SetParent(i % 7 == 0 ? root->transform() : parent, false);
    auto* s = go->AddComponent<Spinner>();
    s->pivot = root->transform();
    parent = go->transform();
  }
  for (auto _ : state) {
    GameObject* copy = Object::Instantiate(root);
    Object::DestroyImmediate(copy);
  }
  World::Reset();
}
BENCHMARK(BM_Instantiate50ObjectTemplate);
}  // namespace

BENCHMARK_MAIN();
