/*
 * Loads the analytics settings from JSON and holds the copy that services take when they are made.
 * A loader registered with Runner calls LoadForRun, which picks a source, parses it with FromFile
 * and stores the result through SetCurrent. The Reflect functions map JSON keys to fields, while
 * the free-form remote values are read by hand.
 */
#include "platform/sim/analytics/SimAnalyticsConfig.h"

#include <cstdlib>
#include <filesystem>

#include "engine/data/Reflect.h"
#include "engine/runtime/Runner.h"
#include "engine/scene/Loader.h"

void SimAnalyticsConfig::Collector::Reflect(Reflector<Collector>& r) {
  r.Field("url", &Collector::url)
      .Field("batchSize", &Collector::batchSize)
      .Field("queueLimit", &Collector::queueLimit)
      .Field("retryBaseSeconds", &Collector::retryBaseSeconds)
      .Field("retryMaxSeconds", &Collector::retryMaxSeconds)
      .Field("timeoutSeconds", &Collector::timeoutSeconds);
}
void SimAnalyticsConfig::ByteBrew::Reflect(Reflector<ByteBrew>& r) {
  r.Field("enabled", &ByteBrew::enabled)
      .Field("gameId", &ByteBrew::gameId)
      .Field("sdkKey", &ByteBrew::sdkKey)
      .Field("initDelay", &ByteBrew::initDelay)
      .Field("finishDelay", &ByteBrew::finishDelay)
      .Field("remoteConfigDelay", &ByteBrew::remoteConfigDelay)
      .Field("remoteConfigFile", &ByteBrew::remoteConfigFile);
}
void SimAnalyticsConfig::Firebase::Reflect(Reflector<Firebase>& r) {
  r.Field("dependencyDelay", &Firebase::dependencyDelay).Field("dependencyStatus", &Firebase::dependencyStatus);
}
void SimAnalyticsConfig::Reflect(Reflector<SimAnalyticsConfig>& r) {
  r.Field("collector", &SimAnalyticsConfig::collector)
      .Field("byteBrew", &SimAnalyticsConfig::byteBrew)
      .Field("firebase", &SimAnalyticsConfig::firebase);
}

namespace {

// Being a function-local static, this is built on first call and so does not depend on the
// initialisation order of other source files.
SimAnalyticsConfig& Stored() {
  static SimAnalyticsConfig config;
  return config;
}

std::string& RunFile() {
  static std::string path;
  return path;
}

// Adds to `out` without clearing it, so a caller that wants only these values must empty the map
// first.
void ReadRemoteValues(const nlohmann::json& j, LoadContext& ctx, std::map<std::string, std::string>& out) {
  if (!j.is_object()) ctx.Fail("expected an object of texts, got " + JsonKind(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    LoadContext::Scope s(ctx, it.key());
    if (!it.value().is_string()) ctx.Fail("expected a text, got " + JsonKind(it.value()));
    out[it.key()] = it.value().get<std::string>();
  }
}

}  // namespace

SimAnalyticsConfig SimAnalyticsConfig::FromFile(const std::string& path, const std::string& displayName) {
  nlohmann::json j = ObjectLoader::ReadJson(path, displayName);
  LoadContext ctx;
  ctx.file = displayName;
  SimAnalyticsConfig config;
  if (j.is_object() && j.contains("remoteConfig")) {
    LoadContext::Scope s(ctx, "remoteConfig");
    ReadRemoteValues(j["remoteConfig"], ctx, config.remoteConfig);
    // Removed before LoadStruct because "remoteConfig" is not among the reflected fields; its keys
    // are arbitrary.
    j.erase("remoteConfig");
  }
  hw_codec::LoadStruct(StructInfo<SimAnalyticsConfig>(), &config, j, ctx);
  if (!config.byteBrew.remoteConfigFile.empty()) {
    std::filesystem::path file = config.byteBrew.remoteConfigFile;
    // A relative name is resolved against the folder of the configuration file, not the working
    // directory: "remote.json" named in config/analytics.json means config/remote.json.
    if (file.is_relative()) file = std::filesystem::path(path).parent_path() / file;
    const nlohmann::json values = ObjectLoader::ReadJson(file.string(), file.string());
    LoadContext vctx;
    vctx.file = file.string();
    // The separate file replaces the inline values and does not merge with them: inline {"a": "1"}
    // with a file holding {"b": "2"} leaves only "b".
    config.remoteConfig.clear();
    ReadRemoteValues(values, vctx, config.remoteConfig);
  }
  return config;
}

const SimAnalyticsConfig& SimAnalyticsConfig::Current() { return Stored(); }
// Assigns into the same stored object, so a reference from Current() stays valid but shows the new
// values.
void SimAnalyticsConfig::SetCurrent(SimAnalyticsConfig config) { Stored() = std::move(config); }

void SimAnalyticsConfig::SetRunFile(std::string path) { RunFile() = std::move(path); }

// The first source that is set wins: the run file, then the environment variable, then the content
// file. The first two go straight to FromFile, so only a missing content file falls back to the
// built-in defaults.
void SimAnalyticsConfig::LoadForRun() {
  if (!RunFile().empty()) {
    SetCurrent(FromFile(RunFile(), RunFile()));
    return;
  }
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv(kOverrideEnv); env && *env) {
    SetCurrent(FromFile(env, env));
    return;
  }
  const std::string rel = "config/analytics.json";
  const std::string path = ContentPath(rel);
  SetCurrent(std::filesystem::exists(path) ? FromFile(path, rel) : SimAnalyticsConfig{});
}

namespace {
// A bad analytics configuration stops start-up with its one line, like any other bad data.
const bool configRegistered = (Runner::AddConfigLoader([] { SimAnalyticsConfig::LoadForRun(); }), true);
}  // namespace
