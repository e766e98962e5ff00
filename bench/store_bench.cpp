// Persistent store costs: reads and writes (memory), Save with 100 dirty keys (one fsync'd
// transaction) and Save with nothing dirty (what every pause and scene load pays).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

struct BenchStore {
  fs::path dir;
  std::unique_ptr<KeyValueStore> store;
  std::vector<std::string> keys;
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "hw-store-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer; a temporary's c_str()
    // would not do.
    dir = mkdtemp(pattern.data());
    KeyValueStoreOptions options;
    options.autoSaveDelay = std::chrono::hours(1);  // only the measured Save commits
    store = std::make_unique<KeyValueStore>(dir / "prefs.db", options);
    for (int i = 0; i < 1000; ++i) {
      keys.push_back("progressionPercent" + std::to_string(i));
      store->SetInt(keys.back(), i);
    }
    // Commits the 1000 keys here, so a benchmark starts with nothing pending and its first Save
    // does not pay for the set-up.
    store->Save();
  }
  ~BenchStore() {
    // The store goes before its folder, so its database is no longer in use when the files are
    // removed.
    store.reset();
    fs::remove_all(dir);
  }
};

void BM_GetInt(benchmark::State& state) {
  BenchStore b;
  std::size_t i = 0;
  for (auto _ : state) {
    // The set-up stored every key, so this measures hits; the fallback -1 is not used.
    benchmark::DoNotOptimize(b.store->GetInt(b.keys[i], -1));
    i = (i + 1) % b.keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

void BM_SetInt(benchmark::State& state) {
  BenchStore b;
  std::size_t i = 0;
  int value = 0;
  for (auto _ : state) {
    b.store->SetInt(b.keys[i], ++value);  // always a change, so always a pending write
    i = (i + 1) % b.keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt);

void BM_SaveWith100DirtyKeys(benchmark::State& state) {
  BenchStore b;
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++value;
    // The growing value gives keys 0 to 99 a number they did not hold after the previous round, so
    // Save keeps having work. The pause keeps these 100 calls out of the result.
    for (int k = 0; k < 100; ++k) b.store->SetInt(b.keys[static_cast<std::size_t>(k)], value);
    state.ResumeTiming();
    benchmark::DoNotOptimize(b.store->Save());
  }
}
BENCHMARK(BM_SaveWith100DirtyKeys)->Unit(benchmark::kMillisecond);

void BM_SaveNothingDirty(benchmark::State& state) {
  BenchStore b;
  // The constructor has saved and the loop sets nothing, so no Save here finds a pending write.
  for (auto _ : state) benchmark::DoNotOptimize(b.store->Save());
}
BENCHMARK(BM_SaveNothingDirty);

}  // namespace

BENCHMARK_MAIN();
