/*
 * Brings the engine up and drives it frame by frame. Start copies the options into the global
 * application, time and random state, then loads configuration and last the first scene, so scene
 * files can already use the configured layer names. RunFrames steps the world until a limit, the
 * stop callback or a quit request ends it, and Stop quits the world before shutting it down.
 */
#include "engine/runtime/Runner.h"

#include <filesystem>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/math/Random.h"
#include "engine/scene/Loader.h"
#include "engine/scene/SceneManager.h"

namespace {
// The list is a function-local static, so it is constructed on first use and loaders can register
// from static initialisers in any order.
std::vector<std::function<void()>>& ConfigLoaders() {
  static std::vector<std::function<void()>> l;
  return l;
}
}  // namespace

void Runner::AddConfigLoader(std::function<void()> loader) { ConfigLoaders().push_back(std::move(loader)); }

void Runner::LoadConfig() {
  LoadLayerNames();
  for (auto& loader : ConfigLoaders()) loader();
}

void Runner::LoadLayerNames() {
  Layers::ResetToDefaults();
  std::string path = ContentPath("config/layers.json");
  if (!std::filesystem::exists(path)) return;
  nlohmann::json doc = ObjectLoader::ReadJson(path, "content/config/layers.json");
  LoadContext ctx;
  ctx.file = "content/config/layers.json";
  if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object())
    ctx.Fail("expected {\"layers\": {\"8\": \"Ground\", ...}}");
  LoadContext::Scope s(ctx, "layers");
  for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
    LoadContext::Scope si(ctx, it.key());
    char* end = nullptr;
    long idx = std::strtol(it.key().c_str(), &end, 10);
    // strtol leaves end on the first character it cannot use, so "8a" is refused instead of being
    // read as 8.
    if (*end || idx < 0 || idx >= Layers::kCount) ctx.Fail("layer index must be 0..31");
    if (!it.value().is_string()) ctx.Fail("expected a layer name, got " + JsonKind(it.value()));
    Layers::SetName(static_cast<int>(idx), it.value().get<std::string>());
  }
}

void Runner::Start(const RunOptions& o) {
  if (!o.contentDir.empty()) Application::contentPath = o.contentDir;
  if (!o.dataDir.empty()) Application::persistentDataPath = o.dataDir;
  Application::headless = o.headless;
  Time::realtimeFromClock = !o.headless;
  Random::InitState(o.seed);
  LoadConfig();
  SceneManager::LoadSceneNow(o.scene);
}

int64_t Runner::RunFrames(const RunOptions& o, const std::function<bool()>& stop) {
  int64_t frames = 0;
  while (!Application::quitRequested) {
    if (o.frames >= 0 && frames >= o.frames) break;
    // The small slack absorbs rounding: summed 1/60 steps may land just under a whole second,
    // which would otherwise cost one extra frame.
    if (o.seconds >= 0 && Time::unscaledTimeAsDouble + 1e-9 >= o.seconds) break;
    World::Frame(o.frameTime);
    ++frames;
    if (stop && stop()) break;
  }
  return frames;
}

void Runner::Stop() {
  World::Quit();
  World::Shutdown();
}
