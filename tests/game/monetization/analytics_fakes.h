#pragma once
// Analytics services that record every call and are ready when the test says so.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/analytics/AnalyticsServices.h"

// Starting this service only counts the call; it never sets the flags, so a test can hold the
// tracker in the state between "started" and "ready" for as long as it likes.
struct FakeByteBrew : ByteBrewService {
  struct Event {
    std::string name;
    // True when the caller passed no parameter list at all. An empty list gives false, so the two
    // can be told apart although params is empty in both.
    bool bare;
    AnalyticsParams params;
  };
  bool initialized = false, finished = false;
  int initializeCalls = 0;
  std::vector<Event> events;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<std::vector<std::string>> progressions;  // type, environment, stage, level
  // Callbacks are kept but never called here; a test that wants a remote update has to run them
  // itself.
  std::vector<std::function<void()>> remoteCallbacks;

  void InitializeByteBrew() override { ++initializeCalls; }
  bool IsInitialized() const override { return initialized; }
  bool IsFinishedInitialization() const override { return finished; }
  void NewCustomEvent(const std::string& name, const AnalyticsParams* p) override {
    events.push_back({name, p == nullptr, p ? *p : AnalyticsParams{}});
  }
  void SetCustomUserDataAttribute(const std::string& k, const std::string& v) override {
    attributes.emplace_back(k, v);
  }
  void NewProgressionEvent(ByteBrewProgressionTypes t, const std::string& env, const std::string& stage,
                           const std::string& level) override {
    progressions.push_back({EnumName(t), env, stage, level});
  }
  void RemoteConfigsUpdated(std::function<void()> cb) override { remoteCallbacks.push_back(std::move(cb)); }
  // Answers with the caller's default, as if no remote value were set for the key.
  std::string GetRemoteConfigForKey(const std::string&, const std::string& d) override { return d; }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> n;
    for (const auto& e : events) n.push_back(e.name);
    return n;
  }
};

struct FakeFirebase : FirebaseAnalyticsService {
  struct Event {
    std::string name;
    bool bare;
    std::vector<FirebaseParameter> params;
  };
  // Empty until the dependency check is asked for; a second request replaces the first answer.
  // Calling it with a status plays the service's reply.
  std::function<void(FirebaseDependencyStatus)> pendingAnswer;
  bool collectionEnabled = false;
  std::vector<Event> events;
  std::vector<std::pair<std::string, std::string>> properties;
  std::vector<FirebaseConsent> consents;

  void CheckAndFixDependenciesAsync(std::function<void(FirebaseDependencyStatus)> cb) override {
    pendingAnswer = std::move(cb);
  }
  void SetAnalyticsCollectionEnabled(bool e) override { collectionEnabled = e; }
  void LogEvent(const std::string& name, const std::vector<FirebaseParameter>* p) override {
    events.push_back({name, p == nullptr, p ? *p : std::vector<FirebaseParameter>{}});
  }
  void SetUserProperty(const std::string& k, const std::string& v) override { properties.emplace_back(k, v); }
  void SetConsent(const FirebaseConsent& c) override { consents.push_back(c); }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> n;
    for (const auto& e : events) n.push_back(e.name);
    return n;
  }
  // Finds the first parameter of that name in the event at the given index, or null if there is
  // none. An index past the end throws. The pointer leads into the events list, so logging another
  // event can invalidate it.
  const AnalyticsValue* Param(size_t event, const std::string& key) const {
    for (const auto& p : events.at(event).params)
      if (p.name == key) return &p.value;
    return nullptr;
  }
};

struct FakeAdjust : AdjustService {
  std::vector<std::string> tokens;
  std::vector<AdjustAdRevenue> revenues;
  std::vector<AdjustThirdPartySharing> sharings;
  void TrackEvent(const std::string& t) override { tokens.push_back(t); }
  void TrackAdRevenue(const AdjustAdRevenue& r) override { revenues.push_back(r); }
  void TrackThirdPartySharing(const AdjustThirdPartySharing& s) override { sharings.push_back(s); }
};

// Installs the three fakes for one test and puts the desktop services back afterwards.
struct AnalyticsFakes {
  // These don't own the fakes: AnalyticsServices does, from the constructor until ResetServices.
  FakeByteBrew* byteBrew;
  FakeFirebase* firebase;
  FakeAdjust* adjust;
  AnalyticsFakes() {
    auto b = std::make_unique<FakeByteBrew>();
    auto f = std::make_unique<FakeFirebase>();
    auto a = std::make_unique<FakeAdjust>();
    // The plain pointers have to be taken before the moves below, which leave b, f and a empty.
    byteBrew = b.get();
    firebase = f.get();
    adjust = a.get();
    AnalyticsServices::SetByteBrew(std::move(b));
    AnalyticsServices::SetFirebase(std::move(f));
    AnalyticsServices::SetAdjust(std::move(a));
  }
  ~AnalyticsFakes() { AnalyticsServices::ResetServices(); }
  // A copy's destructor would reset the services while the first guard's pointers were still in
  // use.
  AnalyticsFakes(const AnalyticsFakes&) = delete;
  AnalyticsFakes& operator=(const AnalyticsFakes&) = delete;
};
