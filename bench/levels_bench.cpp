// Per shipped level, played headless in the game scene as a replay plays it:
//  - the level's whole solution replay: mean frame cost (simulation and game logic), the time
//    physics step took inside those same frames (the same bodies over the same simulated window:
//    the solvers, Bullet's stepping and the rope chains, and the step as a whole with the world's
//    contact book-keeping), the frame over the step, and the stretch of the ropes carrying the boy while he
//    hangs (peak and mean of the worst rope per frame; cut-off parts tied to him apart);
//  - the boy left hanging without input: a frame while he still swings (0.5 s to 2.5 s) and one
//    after the scene has had 15 s to settle.
// Each benchmark repeats; the summary on stderr gives medians of the repetitions, a line per
// level and one line for the typical level, the heaviest and the overall ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runner.h"
#include "engine/scene/Loader.h"
#include "game/managers/GameManager.h"
#include "game/managers/LevelManager.h"
#include "game/player/Character.h"
#include "game/review/PrivacyPolicyManager.h"
#include "game/rope/TQRope.h"
#include "game/ui/UIManager.h"
#include "physics/Joint.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kGiveUp = 40.0;        // seconds a replay may take to end
constexpr double kSwingFrom = 0.5;      // the hanging boy's swing, measured from here ...
constexpr double kSwingTo = 2.5;        // ... to here
constexpr double kSettleFor = 15.0;     // then left alone this long
constexpr int kSettledFrames = 120;
// Repetitions of every benchmark; HW_BENCH_REPETITIONS overrides (1 for a quick look).
int Repetitions() {
  const char* env = std::getenv("HW_BENCH_REPETITIONS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 5;
}

const fs::path kContent = HW_DEFAULT_CONTENT_DIR;
// Solutions are looked up beside the content directory, so level01 reads
// tests/levels/level01.solution.json there.
const fs::path kReplays = kContent.parent_path() / "tests" / "levels";

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// One attempt at a level in the game scene.
class LevelSession {
 public:
  LevelSession(const std::string& level, bool withSolution) {
    World::Reset();
    Input::Reset();
    PlayerPrefs::UseMemory();
    ScriptedInput::worldToScreen = [](const Vector3& w) {
      const Vector3 s = Camera::main()->WorldToScreenPoint(w);
      return Vector2(s.x, s.y);
    };
    Input::SetBackend(withSolution ? ScriptedInput::FromFile((kReplays / (level + ".solution.json")).string())
                                   : nullptr);
    RunOptions run;
    run.headless = true;
    // Straight into play, as a level run starts it.
    UIManager::SplashShown = true;
    PrivacyPolicyManager::skipNotice = true;
    Runner::Start(run);
    LevelManager::Instance->levels = {Templates::LoadFile((kContent / "levels" / (level + ".json")).string())};
    LevelManager::Instance->prisonLevel.clear();
    LevelManager::Instance->isTest = false;
    GameManager::Instance->OnLevelCompleted.Add([this] { ended_ = won_ = true; });
    GameManager::Instance->OnLevelFailed.Add([this] { ended_ = true; });
    World::Frame(kFrame);
    GameManager::Instance->StartGame();
    start_ = Time::unscaledTimeAsDouble;
  }
  ~LevelSession() {
    World::Reset();
    Input::SetBackend(nullptr);
    Input::Reset();
  }
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  // Plays one frame; returns its wall time, and adds the solvers' share of it to *solve and the
  // whole physics step's to *step.
  double Frame(double* solve = nullptr, double* step = nullptr) {
    PhysicsSystem* physics = PhysicsSystem::Current();
    const double b0 = physics ? physics->world().SolverSeconds() : 0.0;
    const double s0 = physics ? physics->world().StepSeconds() : 0.0;
    const auto t0 = Clock::now();
    World::Frame(kFrame);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    if (solve && physics) *solve += physics->world().SolverSeconds() - b0;
    if (step && physics) *step += physics->world().StepSeconds() - s0;
    return wall;
  }
  double Played() const { return Time::unscaledTimeAsDouble - start_; }
  bool ended() const { return ended_; }
  bool won() const { return won_; }

 private:
  bool ended_ = false;
  bool won_ = false;
  double start_ = 0;
};

// Stretch of a rope's segment chain from its start point: path length over rest length, less 1.
float ChainStretch(const TQRope::TQRope& rope) {
  if (!rope.startPoint || rope.distance <= 0.0f) return 0.0f;
  Vector3 prev = rope.startPoint->position();
  float path = 0.0f;
  int n = 0;
  for (const Ref<Transform>& p : rope.pieces) {
    if (!p) continue;
    path += Vector3::Distance(prev, p->position());
    prev = p->position();
    ++n;
  }
  return n ? path / (static_cast<float>(n) * rope.distance) - 1.0f : 0.0f;
}

struct Stretch {
  float carrying = -1.0f;  // worst rope hung from a fixed start point; -1 when he does not hang
  float cutPart = -1.0f;   // worst cut-off part tied to him
};

// The ropes whose end point one of the boy's joints holds, while he hangs.
Stretch StretchUnderTheBoy() {
  Stretch s;
  const Character* boy = Object::FindObjectOfType<Character>();
  if (!boy || boy->currState != CharacterState::Hanging) return s;
  std::vector<const Rigidbody*> holds;
  for (const Joint* j : boy->GetComponents<Joint>())
    if (j->enabled() && j->connectedBody()) holds.push_back(j->connectedBody());
  for (const TQRope::TQRope* rope : Object::FindObjectsOfType<TQRope::TQRope>()) {
    if (!rope->endPoint || !rope->startPoint) continue;
    const Rigidbody* end = rope->endPoint->GetComponent<Rigidbody>();
    if (std::find(holds.begin(), holds.end(), end) == holds.end()) continue;
    const Rigidbody* start = rope->startPoint->GetComponent<Rigidbody>();
    float& slot = start && start->isKinematic() ? s.carrying : s.cutPart;
    slot = std::max(slot, ChainStretch(*rope));
  }
  return s;
}

struct ReplayRun {
  double frame = 0, solve = 0, step = 0;  // seconds per frame
  double peak = 0, mean = 0, cutPeak = 0;
  double played = 0;
  bool won = false;
};

ReplayRun PlaySolution(const std::string& level) {
  LevelSession session(level, true);
  ReplayRun run;
  double wall = 0, solve = 0, step = 0, stretchSum = 0;
  int frames = 0, hanging = 0;
  while (!session.ended() && session.Played() < kGiveUp) {
    wall += session.Frame(&solve, &step);
    ++frames;
    const Stretch s = StretchUnderTheBoy();
    if (s.carrying >= 0) {
      run.peak = std::max(run.peak, static_cast<double>(s.carrying));
      stretchSum += s.carrying;
      ++hanging;
    }
    run.cutPeak = std::max(run.cutPeak, static_cast<double>(s.cutPart));
  }
  run.frame = frames ? wall / frames : 0;
  run.solve = frames ? solve / frames : 0;
  run.step = frames ? step / frames : 0;
  run.mean = hanging ? stretchSum / hanging : 0;
  run.played = session.Played();
  run.won = session.won();
  return run;
}

struct HangRun {
  double swinging = 0, settled = 0;  // seconds per frame
  double peak = 0;
};

HangRun Hang(const std::string& level) {
  LevelSession session(level, false);
  HangRun run;
  while (session.Played() < kSwingFrom) session.Frame();
  double wall = 0;
  int frames = 0;
  while (session.Played() < kSwingTo) {
    wall += session.Frame();
    ++frames;
    run.peak = std::max(run.peak, static_cast<double>(StretchUnderTheBoy().carrying));
  }
  run.swinging = frames ? wall / frames : 0;
  while (session.Played() < kSwingTo + kSettleFor) session.Frame();
  wall = 0;
  for (int i = 0; i < kSettledFrames; ++i) wall += session.Frame();
  run.settled = wall / kSettledFrames;
  return run;
}

std::map<std::string, std::vector<ReplayRun>>& Replays() {
  static std::map<std::string, std::vector<ReplayRun>> r;
  return r;
}
std::map<std::string, std::vector<HangRun>>& Hangs() {
  static std::map<std::string, std::vector<HangRun>> r;
  return r;
}

template <class Run, class Field>
double MedianOf(const std::vector<Run>& runs, Field field) {
  std::vector<double> v;
  for (const Run& r : runs) v.push_back(r.*field);
  return Median(v);
}

void BM_Replay(benchmark::State& state, const std::string& level) {
  for (auto _ : state) {
    const ReplayRun run = PlaySolution(level);
    state.SetIterationTime(run.frame);
    state.counters["solve_us"] = run.solve * 1e6;
    state.counters["step_us"] = run.step * 1e6;
    state.counters["frame_over_step"] = run.step > 0 ? run.frame / run.step : 0;
    state.counters["peak_stretch_pct"] = run.peak * 100;
    state.counters["mean_stretch_pct"] = run.mean * 100;
    state.counters["cut_part_peak_pct"] = run.cutPeak * 100;
    state.counters["won"] = run.won ? 1 : 0;
    Replays()[level].push_back(run);
  }
}

void BM_Hang(benchmark::State& state, const std::string& level) {
  for (auto _ : state) {
    const HangRun run = Hang(level);
    state.SetIterationTime(run.settled);
    state.counters["swinging_us"] = run.swinging * 1e6;
    state.counters["settled_over_swinging"] = run.swinging > 0 ? run.settled / run.swinging : 0;
    state.counters["swing_peak_stretch_pct"] = run.peak * 100;
    Hangs()[level].push_back(run);
  }
}

std::vector<std::string> ShippedLevels() {
  std::vector<std::string> levels;
  for (const auto& e : fs::directory_iterator(kContent / "levels"))
    if (e.path().extension() == ".json" && e.path().stem().string().rfind("level", 0) == 0 &&
        fs::exists(kReplays / (e.path().stem().string() + ".solution.json")))
      levels.push_back(e.path().stem().string());
  std::sort(levels.begin(), levels.end());
  return levels;
}

void PrintSummary() {
  struct Row {
    std::string level;
    double frame, solve, step;
  };
  std::vector<Row> rows;
  std::fprintf(stderr,
               "\nmedians of %d runs   frame = simulation + game logic per 60 Hz frame over the whole solution replay\n"
               "%-8s %9s %9s %9s %6s  %6s %6s %7s  %4s   %9s %9s %6s\n",
               Repetitions(), "level", "frame us", "solve us", "step us", "ratio", "peak %", "mean %", "cut %", "won",
               "swing us", "settled", "ratio");
  double frames = 0, solves = 0, steps = 0;
  for (const auto& [level, runs] : Replays()) {
    const double frame = MedianOf(runs, &ReplayRun::frame);
    const double solve = MedianOf(runs, &ReplayRun::solve);
    const double step = MedianOf(runs, &ReplayRun::step);
    const auto& hangs = Hangs()[level];
    const double swing = MedianOf(hangs, &HangRun::swinging);
    const double settled = MedianOf(hangs, &HangRun::settled);
    std::fprintf(stderr, "%-8s %9.1f %9.1f %9.1f %6.3f  %6.2f %6.2f %7.2f  %4s   %9.1f %9.1f %6.3f\n", level.c_str(),
                 frame * 1e6, solve * 1e6, step * 1e6, step > 0 ? frame / step : 0.0,
                 MedianOf(runs, &ReplayRun::peak) * 100, MedianOf(runs, &ReplayRun::mean) * 100,
                 MedianOf(runs, &ReplayRun::cutPeak) * 100, runs.back().won ? "yes" : "NO", swing * 1e6,
                 settled * 1e6, swing > 0 ? settled / swing : 0.0);
    rows.push_back({level, frame, solve, step});
    frames += frame;
    solves += solve;
    steps += step;
  }
  if (rows.empty()) return;
  std::vector<double> costs;
  for (const Row& r : rows) costs.push_back(r.frame);
  const auto heaviest = std::max_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.frame < b.frame; });
  std::fprintf(stderr, "summary: typical level %.1f us per frame (median of %zu levels), heaviest %s %.1f us, "
               "frame / step overall %.3f (frame / solvers %.3f)\n",
               Median(costs) * 1e6, rows.size(), heaviest->level.c_str(), heaviest->frame * 1e6,
               steps > 0 ? frames / steps : 0.0, solves > 0 ? frames / solves : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  Debug::logEnabled = false;  // the game switches it off too; lines would drown the table
  for (const std::string& level : ShippedLevels()) {
    for (auto [name, fn] : {std::pair{"BM_Replay/", &BM_Replay}, std::pair{"BM_Hang/", &BM_Hang}})
      benchmark::RegisterBenchmark((name + level).c_str(), fn, level)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(Repetitions())
          ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  PrintSummary();  // stdout may be JSON; the table goes beside it
  benchmark::Shutdown();
  return 0;
}
