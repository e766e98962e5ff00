#pragma once
// Desktop stand-ins for ByteBrew, Firebase Analytics and Adjust. Like the real services they
// become ready some time after they are started and answer on the main thread on a later
// frame; what they accept goes to their own JSON-lines log (ServiceLog.h) and, when configured,
// to the collector. Calls a service is not ready for are dropped, as the real ones drop them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/analytics/AnalyticsServices.h"
#include "platform/sim/analytics/ServiceLog.h"
#include "platform/sim/analytics/SimAnalyticsConfig.h"

// Timed main-thread callbacks on the service's own real-time clock.
class SimClock {
 public:
  double now() const { return now_; }
  void At(double time, std::function<void()> fn) { due_.push_back({time, std::move(fn)}); }
  void Advance(double dt);

 private:
  struct Due {
    double time;
    std::function<void()> fn;
  };
  double now_ = 0;
  std::vector<Due> due_;
};

class SimByteBrew : public ByteBrewService {
 public:
  SimByteBrew(SimAnalyticsConfig config, std::shared_ptr<AnalyticsCollector> collector);

  void InitializeByteBrew() override;
  bool IsInitialized() const override;
  bool IsFinishedInitialization() const override;
  void NewCustomEvent(const std::string& name, const AnalyticsParams* params) override;
  void SetCustomUserDataAttribute(const std::string& key, const std::string& value) override;
  void NewProgressionEvent(ByteBrewProgressionTypes type, const std::string& environment,
                           const std::string& stage, const std::string& level) override;
  void RemoteConfigsUpdated(std::function<void()> callback) override;
  std::string GetRemoteConfigForKey(const std::string& key, const std::string& defaultValue) override;
  void OnFrame(float unscaledDeltaTime) override { clock_.Advance(unscaledDeltaTime); }

  int droppedBeforeReady() const { return dropped_; }

 private:
  bool Accept();
  SimAnalyticsConfig config_;
  ServiceLog log_;
  SimClock clock_;
  bool started_ = false;
  double initialisedAt_ = 0, finishedAt_ = 0;
  int dropped_ = 0;
};

class SimFirebase : public FirebaseAnalyticsService {
 public:
  SimFirebase(SimAnalyticsConfig config, std::shared_ptr<AnalyticsCollector> collector);

  void CheckAndFixDependenciesAsync(std::function<void(FirebaseDependencyStatus)> onAnswer) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const std::vector<FirebaseParameter>* params) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetConsent(const FirebaseConsent& consent) override;
  void OnFrame(float unscaledDeltaTime) override { clock_.Advance(unscaledDeltaTime); }

  int droppedBeforeReady() const { return dropped_; }

 private:
  bool Accept();
  SimAnalyticsConfig config_;
  ServiceLog log_;
  SimClock clock_;
  bool available_ = false;
  bool collecting_ = false;
  int dropped_ = 0;
};

class SimAdjust : public AdjustService {
 public:
  explicit SimAdjust(std::shared_ptr<AnalyticsCollector> collector);

  void TrackEvent(const std::string& token) override;
  void TrackAdRevenue(const AdjustAdRevenue& revenue) override;
  void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) override;

 private:
  ServiceLog log_;
};
