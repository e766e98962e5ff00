#pragma once
// The three analytics services the monetization library talks to, each behind an interface
// with a desktop stand-in (AnalyticsSims.h) made on first use. Everything here is called on the
// main thread; callbacks come back on the main thread on a later frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/PlatformService.h"
#include "platform/sim/analytics/AnalyticsRecords.h"

class ByteBrewService : public PlatformService {
 public:
  virtual void InitializeByteBrew() = 0;
  // Events may be sent.
  virtual bool IsInitialized() const = 0;
  // The remote configuration is available.
  virtual bool IsFinishedInitialization() const = 0;
  // `params` may be null: a bare event.
  virtual void NewCustomEvent(const std::string& name, const AnalyticsParams* params) = 0;
  virtual void SetCustomUserDataAttribute(const std::string& key, const std::string& value) = 0;
  virtual void NewProgressionEvent(ByteBrewProgressionTypes type, const std::string& environment,
                                   const std::string& stage, const std::string& level) = 0;
  // Runs `callback` on the main thread once the remote configuration has been (re)loaded.
  virtual void RemoteConfigsUpdated(std::function<void()> callback) = 0;
  virtual std::string GetRemoteConfigForKey(const std::string& key, const std::string& defaultValue) = 0;
};

class FirebaseAnalyticsService : public PlatformService {
 public:
  // The answer arrives on the main thread on a later frame.
  virtual void CheckAndFixDependenciesAsync(std::function<void(FirebaseDependencyStatus)> onAnswer) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  // `params` may be null: a bare event.
  virtual void LogEvent(const std::string& name, const std::vector<FirebaseParameter>* params) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetConsent(const FirebaseConsent& consent) = 0;
};

class AdjustService : public PlatformService {
 public:
  virtual void TrackEvent(const std::string& token) = 0;
  virtual void TrackAdRevenue(const AdjustAdRevenue& revenue) = 0;
  virtual void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) = 0;
};

class AnalyticsCollector;

class AnalyticsServices {
 public:
  static ByteBrewService& ByteBrew();
  static FirebaseAnalyticsService& Firebase();
  static AdjustService& Adjust();
  // Tests and other backends replace a service; null brings back the desktop one (made again
  // on next use, reading its configuration afresh).
  static void SetByteBrew(std::unique_ptr<ByteBrewService> service);
  static void SetFirebase(std::unique_ptr<FirebaseAnalyticsService> service);
  static void SetAdjust(std::unique_ptr<AdjustService> service);
  // Shuts the collector down (keeping its queue in the outbox) and forgets every service.
  static void ResetServices();
  // The collector the desktop services post to, if one is configured and made.
  static std::shared_ptr<AnalyticsCollector> CollectorInUse();

  // Once per frame on the main thread.
  static void OnFrame(float unscaledDeltaTime);
};
