/*
 * Turns each accepted call into a JSON record and writes it through the service's ServiceLog.
 * ByteBrew and Firebase first pass a readiness gate, counting what they refuse; their delays run
 * on a SimClock that moves only when OnFrame advances it. Adjust has no gate and logs at once.
 * Initialisation, the dependency check and enabling collection therefore have to come before the
 * events that depend on them.
 */
#include "platform/sim/analytics/AnalyticsSims.h"

#include "engine/core/Debug.h"

// Due callbacks are moved out first and run after the scan, since a callback may call At and so
// grow `due_`. They run in the order they were registered, not by time: if 2.0 was added before
// 1.0 and one step passes both, the 2.0 callback goes first.
void SimClock::Advance(double dt) {
  now_ += dt;
  // A callback may schedule more; those wait for their own time.
  std::vector<Due> ready;
  for (size_t i = 0; i < due_.size();) {
    // The tolerance absorbs rounding in the summed steps: ten steps of 0.1 add up to
    // 0.9999999999999999, which still reaches a callback set for 1.0.
    if (due_[i].time <= now_ + 1e-9) {
      ready.push_back(std::move(due_[i]));
      // The next entry slides into slot i, so i stays put here.
      due_.erase(due_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (auto& d : ready) d.fn();
}

// ---- ByteBrew

SimByteBrew::SimByteBrew(SimAnalyticsConfig config, std::shared_ptr<AnalyticsCollector> collector)
    : config_(std::move(config)), log_("bytebrew", std::move(collector)) {}

void SimByteBrew::InitializeByteBrew() {
  // Switched off in its settings, the library never comes up.
  if (started_ || !config_.byteBrew.enabled) return;
  started_ = true;
  // The two delays add up. Started at 2.0 with initDelay 0.5 and finishDelay 1.0, events are
  // accepted from 2.5 and remote values from 3.5.
  initialisedAt_ = clock_.now() + config_.byteBrew.initDelay;
  finishedAt_ = initialisedAt_ + config_.byteBrew.finishDelay;
  auto r = log_.Record("initialize", "");
  r["gameId"] = config_.byteBrew.gameId;
  log_.Write(r);
}

bool SimByteBrew::IsInitialized() const { return started_ && clock_.now() + 1e-9 >= initialisedAt_; }
bool SimByteBrew::IsFinishedInitialization() const { return started_ && clock_.now() + 1e-9 >= finishedAt_; }

// Counts a drop whenever it refuses, so call it once per event; use IsInitialized for a plain
// query.
bool SimByteBrew::Accept() {
  if (IsInitialized()) return true;
  ++dropped_;
  return false;
}

void SimByteBrew::NewCustomEvent(const std::string& name, const AnalyticsParams* params) {
  if (!Accept()) return;
  auto r = log_.Record("customEvent", name);
  // A bare event still gets a "params" field, as an empty object.
  r["params"] = params ? ServiceLog::ToJson(*params) : nlohmann::ordered_json::object();
  log_.Write(r);
}

void SimByteBrew::SetCustomUserDataAttribute(const std::string& key, const std::string& value) {
  if (!Accept()) return;
  auto r = log_.Record("userAttribute", key);
  r["value"] = value;
  log_.Write(r);
}

void SimByteBrew::NewProgressionEvent(ByteBrewProgressionTypes type, const std::string& environment,
                                      const std::string& stage, const std::string& level) {
  if (!Accept()) return;
  auto r = log_.Record("progression", EnumName(type));
  // The JSON library reads a list of pairs that each start with a text as an object, so this
  // becomes three named fields.
  r["params"] = {{"environment", environment}, {"stage", stage}, {"level", level}};
  log_.Write(r);
}

// The delay counts from now or from finishedAt_, whichever is later. With a delay of 0.5 and
// finishedAt_ at 3.0, registering at 1.0 fires at 3.5 and registering at 5.0 fires at 5.5.
void SimByteBrew::RemoteConfigsUpdated(std::function<void()> callback) {
  // The values arrive a while after the registration, and never before the library is up.
  const double at = std::max(clock_.now(), started_ ? finishedAt_ : clock_.now()) + config_.byteBrew.remoteConfigDelay;
  clock_.At(at, [this, cb = std::move(callback)] {
    // If the library was not started in time, the callback is discarded here and not scheduled
    // again.
    if (!IsFinishedInitialization()) return;
    auto r = log_.Record("remoteConfigsUpdated", "");
    log_.Write(r);
    cb();
  });
}

// The default covers two cases: values not yet available, and a key that the configuration lacks.
std::string SimByteBrew::GetRemoteConfigForKey(const std::string& key, const std::string& defaultValue) {
  if (!IsFinishedInitialization()) return defaultValue;
  auto it = config_.remoteConfig.find(key);
  return it == config_.remoteConfig.end() ? defaultValue : it->second;
}

// ---- Firebase

SimFirebase::SimFirebase(SimAnalyticsConfig config, std::shared_ptr<AnalyticsCollector> collector)
    : config_(std::move(config)), log_("firebase", std::move(collector)) {}

void SimFirebase::CheckAndFixDependenciesAsync(std::function<void(FirebaseDependencyStatus)> onAnswer) {
  const FirebaseDependencyStatus status = config_.firebase.dependencyStatus;
  clock_.At(clock_.now() + config_.firebase.dependencyDelay, [this, status, cb = std::move(onAnswer)] {
    // Set before the callback runs, so the callback can already enable collection and log events.
    // Any other status leaves the flag alone.
    if (status == FirebaseDependencyStatus::Available) available_ = true;
    auto r = log_.Record("dependencies", EnumName(status));
    log_.Write(r);
    if (cb) cb(status);
  });
}

void SimFirebase::SetAnalyticsCollectionEnabled(bool enabled) {
  // Checks only `available_`, because Accept also wants `collecting_`, which starts false and is
  // set here; going through Accept would refuse the first enabling call.
  if (!available_) {
    ++dropped_;
    return;
  }
  collecting_ = enabled;
  auto r = log_.Record("collectionEnabled", "");
  r["value"] = enabled;
  log_.Write(r);
}

// Events refused while collection is switched off count as dropped too, not just those that come
// before the dependency answer.
bool SimFirebase::Accept() {
  if (available_ && collecting_) return true;
  ++dropped_;
  return false;
}

void SimFirebase::LogEvent(const std::string& name, const std::vector<FirebaseParameter>* params) {
  if (!Accept()) return;
  auto r = log_.Record("event", name);
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  // Parameters are keyed by name, so when a name repeats the last value wins.
  if (params)
    for (const auto& param : *params) p[param.name] = ServiceLog::ToJson(param.value);
  r["params"] = std::move(p);
  log_.Write(r);
}

void SimFirebase::SetUserProperty(const std::string& name, const std::string& value) {
  if (!Accept()) return;
  auto r = log_.Record("userProperty", name);
  r["value"] = value;
  log_.Write(r);
}

// Bypasses Accept, so consent is recorded even before the dependency check has answered. It is
// only logged: a denied status does not change what Accept lets through.
void SimFirebase::SetConsent(const FirebaseConsent& consent) {
  auto r = log_.Record("consent", "");
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const auto& [type, status] : consent) p[EnumName(type)] = EnumName(status);
  r["params"] = std::move(p);
  log_.Write(r);
}

// ---- Adjust

SimAdjust::SimAdjust(std::shared_ptr<AnalyticsCollector> collector) : log_("adjust", std::move(collector)) {}

void SimAdjust::TrackEvent(const std::string& token) {
  auto r = log_.Record("event", token);
  log_.Write(r);
}

void SimAdjust::TrackAdRevenue(const AdjustAdRevenue& revenue) {
  auto r = log_.Record("adRevenue", revenue.source);
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  // Left out when unset, which keeps "no amount given" distinct from an amount of 0.
  if (revenue.revenue) p["revenue"] = *revenue.revenue;
  p["currency"] = revenue.currency;
  p["network"] = revenue.adRevenueNetwork;
  p["adUnit"] = revenue.adRevenueUnit;
  r["params"] = std::move(p);
  log_.Write(r);
}

void SimAdjust::TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) {
  auto r = log_.Record("thirdPartySharing", "");
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  // An unset switch is omitted, while an explicit false is written; the options array is present
  // even when empty.
  if (sharing.isEnabled) p["enabled"] = *sharing.isEnabled;
  nlohmann::ordered_json options = nlohmann::ordered_json::array();
  for (const auto& o : sharing.granularOptions)
    options.push_back({{"partner", o.partner}, {"key", o.key}, {"value", o.value}});
  p["granularOptions"] = std::move(options);
  r["params"] = std::move(p);
  log_.Write(r);
}
