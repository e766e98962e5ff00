#pragma once
// How the desktop analytics services behave: how long each takes to become ready, what
// Firebase's dependency check answers, the remote configuration ByteBrew serves, and the
// optional HTTP collector. Read at start from the file given on the command line, else the one
// named by HANGWICK_ANALYTICS_CONFIG, else content/config/analytics.json; none means the
// defaults.
#include <map>
#include <string>

#include "platform/sim/analytics/AnalyticsRecords.h"

template <class T>
class Reflector;

struct SimAnalyticsConfig {
  static constexpr const char* kOverrideEnv = "HANGWICK_ANALYTICS_CONFIG";

  struct Collector {
    std::string url;  // empty: records stay in the local logs only
    int batchSize = 20;
    int queueLimit = 2000;
    double retryBaseSeconds = 1.0;
    double retryMaxSeconds = 60.0;
    double timeoutSeconds = 5.0;
    static void Reflect(Reflector<Collector>& r);
  };
  struct ByteBrew {
    // The service's own settings (authored; the key is never logged).
    bool enabled = true;
    std::string gameId;
    std::string sdkKey;
    double initDelay = 1.0;             // seconds of real time from start to "initialised"
    double finishDelay = 1.0;           // and from there to "finished initialisation"
    double remoteConfigDelay = 0.5;     // from a registration to its callback
    std::string remoteConfigFile;       // a JSON object of texts, read instead of `remoteConfig`
    static void Reflect(Reflector<ByteBrew>& r);
  };
  struct Firebase {
    double dependencyDelay = 0.5;  // seconds of real time until the check answers
    FirebaseDependencyStatus dependencyStatus = FirebaseDependencyStatus::Available;
    static void Reflect(Reflector<Firebase>& r);
  };

  Collector collector;
  ByteBrew byteBrew;
  Firebase firebase;
  std::map<std::string, std::string> remoteConfig;  // ByteBrew's remote values

  // Throws LoadError (one line) for a bad file. `displayName` names it in the message.
  static SimAnalyticsConfig FromFile(const std::string& path, const std::string& displayName);
  // The run's configuration: read at start; tests replace it.
  static const SimAnalyticsConfig& Current();
  static void SetCurrent(SimAnalyticsConfig config);
  // The file of this run (--analytics-config); empty: the environment's or the content's.
  static void SetRunFile(std::string path);
  static void LoadForRun();

  static void Reflect(Reflector<SimAnalyticsConfig>& r);
};
