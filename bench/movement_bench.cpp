// 10,000 scripted moves per frame: the handler's whole update and its per-item job alone, with the
// job on worker threads against the main thread only. Prints the parallel/serial ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/runtime/Runner.h"
#include "game/movement/BezierJob.h"
#include "game/movement/MovementHandler.h"

namespace {

using AddOns::MovementHandler;

constexpr int kItems = 10000;

MovementHandler* SetUpMoves() {
  World::Reset();
  auto* handler = GameObject::Create("Movement")->AddComponent<MovementHandler>();
  for (int i = 0; i < kItems; ++i) {
    Transform* t = GameObject::Create("Item")->transform();
    // Long moves so none finishes while measured; a third of each kind.
    const Vector3 goal{static_cast<float>(i % 100), 2, static_cast<float>(i / 100)};
    if (i % 3 == 0)
      handler->BezierMove(t, goal, nullptr, 1e6f, 0, nullptr, false, 3);
    else if (i % 3 == 1)
      handler->LinearMove(t, goal, nullptr, 1e6f, 0, nullptr, false);
    else
      handler->LandedBezier(t, goal, nullptr, 1e6f, 0, nullptr, false, 3);
  }
  World::Frame(1.0 / 60);
  return handler;
}

void BM_HandlerUpdate(benchmark::State& state) {
  MovementHandler* handler = SetUpMoves();
  handler->runInParallel = state.range(0) != 0;
  for (auto _ : state) handler->Update();
  state.SetItemsProcessed(state.iterations() * kItems);
  World::Reset();
}
BENCHMARK(BM_HandlerUpdate)->Arg(0)->Arg(1)->ArgName("parallel")->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BezierJob(benchmark::State& state) {
  SetUpMoves();
  std::vector<AddOns::ItemObj> items(MovementHandler::Instance->itemObjs);
  AddOns::BezierJob job{&items, 1.0f / 60};
  for (auto _ : state) {
    if (state.range(0))
      job.Schedule();
    else
      job.RunSerial();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  World::Reset();
}
BENCHMARK(BM_BezierJob)->Arg(0)->Arg(1)->ArgName("parallel")->Unit(benchmark::kMicrosecond)->UseRealTime();

// Console output as usual, plus the time per iteration of each case for the ratio lines: the
// median of repetitions when there are any, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perIteration;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.iterations <= 0) continue;
      const double t = r.real_accumulated_time / static_cast<double>(r.iterations);
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        perIteration[r.run_name.str()] = t;
      else if (r.run_type == Run::RT_Iteration && !perIteration.count(r.run_name.str()))
        perIteration[r.run_name.str()] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Runner::LoadConfig();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* name : {"BM_HandlerUpdate", "BM_BezierJob"}) {
    const auto serial = reporter.perIteration.find(std::string(name) + "/parallel:0/real_time");
    const auto parallel = reporter.perIteration.find(std::string(name) + "/parallel:1/real_time");
    if (serial != reporter.perIteration.end() && parallel != reporter.perIteration.end() && parallel->second > 0)
      std::printf("%s: serial %.1f us, parallel %.1f us, serial/parallel %.2f\n", name, serial->second * 1e6,
                  parallel->second * 1e6, serial->second / parallel->second);
  }
  benchmark::Shutdown();
  return 0;
}
