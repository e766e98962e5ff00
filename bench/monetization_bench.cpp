// Per-frame cost of the monetization layer while it idles: the ads manager, both adapters on
// their simulated networks (started, every format loaded, the banner on screen) and the
// analytics tracker, against the same world without them. The summary on stderr gives the
// medians of the repetitions, the layer's own cost per frame and that cost as a share of a
// 60 Hz frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/runtime/Runner.h"
#include "game/monetization/ads/AdNetworkAdmob.h"
#include "game/monetization/ads/AdNetworkAppLovin.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/config/AdsSetting.h"
#include "game/monetization/events/EventsTracker.h"
#include "platform/services/Platform.h"
#include "platform/sim/ads/AdServices.h"
#include "platform/sim/ads/AdsAuditLog.h"
#include "platform/sim/ads/SimAdsConfig.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using namespace VantorelMonetization::AdsManagement;
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerIteration = 600;

std::vector<double> g_idle, g_bare;  // seconds per frame, one entry per repetition

struct Scratch {
  Scratch() {
    static const bool configured = (Runner::LoadConfig(), true);  // layer names and their users
    (void)configured;
    dir = std::filesystem::temp_directory_path() / ("hw_monetization_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Application::persistentDataPath = dir.string();
    Application::headless = true;
    PlayerPrefs::UseMemory();
    Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::ReachableViaLocalAreaNetwork));
    Platform::SetMemoryInfo(DesktopMemoryInfo::WithSize(4096));
    // Sure, quick networks: everything is loaded before the measurement starts.
    SimAdsConfig::Set(SimAdsConfig::FromJsonText(
        R"({"applovin": {"initSeconds": 0.1, "all": {"fill": 1, "loadSeconds": 0.2}},
            "admob": {"initSeconds": 0.1, "all": {"fill": 1, "loadSeconds": 0.2}}})", "bench"));
  }
  ~Scratch() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

std::unique_ptr<AdsSetting> MakeSettings() {
  auto s = std::make_unique<AdsSetting>();
  s->interstitialGap = 30;
  s->showBannerOnLoad = true;
  s->interstitialIds = {"inter"};
  s->rewardedIds = {"reward"};
  s->bannerIds = {"banner"};
  s->mrecIds = {"mrec"};
  s->appOpenIds = {"open"};
  s->maxSDKKey = "key";
  s->maxInterstitial = "max-inter";
  s->maxRewarded = "max-reward";
  s->maxBanner = "max-banner";
  s->maxAppOpen = "max-open";
  s->maxMrecId = "max-mrec";
  return s;
}

// A handful of plain objects, so both worlds have something to walk.
void AddScenery() {
  for (int i = 0; i < 20; ++i) GameObject::Create("Prop");
}

double TimeFrames(int n) {
  const auto start = Clock::now();
  for (int i = 0; i < n; ++i) World::Frame(kFrame);
  return std::chrono::duration<double>(Clock::now() - start).count() / n;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_BareFrame(benchmark::State& state) {
  Scratch scratch;
  World::Reset();
  AddScenery();
  World::Frame(kFrame);
  std::vector<double> perFrame;
  for (auto _ : state) perFrame.push_back(TimeFrames(kFramesPerIteration));
  g_bare.push_back(Median(perFrame));
  state.counters["us_per_frame"] = Median(perFrame) * 1e6;
  World::Reset();
}
BENCHMARK(BM_BareFrame)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_IdleMonetizationFrame(benchmark::State& state) {
  Scratch scratch;
  AdsAuditLog::SetPath((scratch.dir / "ads.jsonl").string());
  World::Reset();
  AdServices::Reset();
  AddScenery();
  auto settings = MakeSettings();
  GameObject* go = GameObject::Create("AdsManager");
  go->SetActive(false);
  auto* admob = go->AddComponent<AdNetworkAdmob>();
  auto* applovin = go->AddComponent<AdNetworkAppLovin>();
  auto* tracker = go->AddComponent<VantorelMonetization::EventsTracking::EventsTracker>();
  auto* manager = go->AddComponent<AdsManager>();
  manager->admob = admob;
  manager->applovin = applovin;
  manager->adsSettings = settings.get();
  manager->eventsTracker = tracker;
  go->SetActive(true);
  for (int i = 0; i < 300; ++i) World::Frame(kFrame);  // started, loaded, banner shown
  std::vector<double> perFrame;
  for (auto _ : state) perFrame.push_back(TimeFrames(kFramesPerIteration));
  g_idle.push_back(Median(perFrame));
  state.counters["us_per_frame"] = Median(perFrame) * 1e6;
  state.counters["banner_visible"] = AdsManager::BannerIsVisible ? 1 : 0;
  World::Reset();
  AdServices::Reset();
  AdsAuditLog::SetPath("");
}
BENCHMARK(BM_IdleMonetizationFrame)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_idle.empty() && !g_bare.empty()) {
    const double idle = Median(g_idle), bare = Median(g_bare);
    const double layer = std::max(0.0, idle - bare);
    std::fprintf(stderr,
                 "monetization layer idle: %.2f us/frame with it, %.2f us/frame without; its own cost "
                 "%.2f us = %.5f of a 60 Hz frame (%.3f %%)\n",
                 idle * 1e6, bare * 1e6, layer * 1e6, layer / kFrame, 100 * layer / kFrame);
  }
  return 0;
}
