// Costs of the analytics layer: a frame with the tracker and the three desktop services idle
// (compare with the empty frame, and with the 16.7 ms of a 60 Hz frame), one event delivered
// to two ready services (three JSON-line appends), and handing a record to the collector.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "platform/sim/analytics/AnalyticsCollector.h"
#include "platform/sim/analytics/AnalyticsServices.h"
#include "platform/sim/analytics/SimAnalyticsConfig.h"
#include "platform/store/PlayerPrefs.h"

namespace fs = std::filesystem;
using VantorelMonetization::AdsManagement::FirebaseManager;
using VantorelMonetization::EventsTracking::EventParameters;
using VantorelMonetization::EventsTracking::EventsTracker;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

struct Scratch {
  fs::path dir;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "hw-analytics-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    Application::persistentDataPath = dir.string();
    PlayerPrefs::UseMemory();
    SimAnalyticsConfig c;
    c.byteBrew.initDelay = 0;
    c.byteBrew.finishDelay = 0;
    c.firebase.dependencyDelay = 0;
    SimAnalyticsConfig::SetCurrent(c);
    AnalyticsServices::ResetServices();
    World::Reset();
  }
  ~Scratch() {
    World::Reset();
    AnalyticsServices::ResetServices();
    FirebaseManager::Reset();
    fs::remove_all(dir);
  }
};

void BM_EmptyFrame(benchmark::State& state) {
  Scratch s;
  for (auto _ : state) World::Frame(kFrameSeconds);
}

void BM_IdleAnalyticsFrame(benchmark::State& state) {
  Scratch s;
  auto* tracker = GameObject::Create("Tracker")->AddComponent<EventsTracker>();
  tracker->SetSettings(static_cast<EventsTracker::SDKType>(3), false, false, false);
  FirebaseManager::InitFirebase();
  for (int i = 0; i < 120; ++i) World::Frame(kFrameSeconds);  // services up, start routine done
  for (auto _ : state) World::Frame(kFrameSeconds);
}

void BM_TrackEventToReadyServices(benchmark::State& state) {
  Scratch s;
  auto* tracker = GameObject::Create("Tracker")->AddComponent<EventsTracker>();
  tracker->SetSettings(static_cast<EventsTracker::SDKType>(3), false, false, false);
  FirebaseManager::InitFirebase();
  for (int i = 0; i < 120; ++i) World::Frame(kFrameSeconds);
  EventParameters p;
  p.Add("level", 3).Add("stageID", 1).Add("currencyBalanceCash", 120).Add("levelType", "main");
  for (auto _ : state) tracker->TrackEvent("levelStart", p);
}

void BM_CollectorPost(benchmark::State& state) {
  Scratch s;
  AnalyticsCollector::Options o;
  o.url = "http://127.0.0.1:9/collect";  // nothing listens: records only queue up
  o.queueLimit = 1 << 20;
  o.retryBaseSeconds = 3600;
  AnalyticsCollector collector(o);
  const std::string record = R"({"t":1.5,"service":"bytebrew","kind":"customEvent","name":"levelStart","params":{}})";
  for (auto _ : state) collector.Post(record);
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_IdleAnalyticsFrame);
BENCHMARK(BM_TrackEventToReadyServices);
BENCHMARK(BM_CollectorPost);
BENCHMARK_MAIN();
