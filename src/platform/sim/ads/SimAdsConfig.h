#pragma once
// How the simulated ad networks behave: per network and format the fill rate, load latency,
// revenue per impression, how long a full-screen ad runs and when a rewarded ad grants; failure
// codes per ad-unit id; the consent service's answers. Read from content/config/ad_networks.json
// (or the file given with --ads-config).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class SimAdFormat { Banner = 0, Mrec = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4 };
const char* SimAdFormatName(SimAdFormat format);  // "banner", "mrec", ... (audit log, config)

// How a misbehaving network breaks the show of a full-screen ad.
enum class SimShowFault {
  None,
  NoClose,          // the ad never reports its close
  GrantAfterClose,  // the grant arrives just after the close
  DoubleGrant,      // the grant is reported twice
  CloseTwice,       // the close is reported twice
  FailToPresent,    // the show fails at once
};

struct SimFormatConfig {
  double fill = 1.0;           // chance that a load fills
  double loadSeconds = 0.5;    // load latency (real time)
  double loadJitter = 0.0;     // plus up to this much, seeded
  double revenue = 0.0;        // paid per impression, in `currency` (AdMob pays in micros of it)
  std::string currency = "USD";
  double showSeconds = 5.0;    // how long a full-screen ad runs before its close is offered
  bool autoClose = true;       // close by itself after showSeconds (always so without a window)
  double grantAfter = 3.0;     // rewarded: seconds into the ad when the reward is granted; < 0 never
  SimShowFault fault = SimShowFault::None;
  int errorCode = 3;           // the code of a no-fill
};

struct SimNetworkConfig {
  double initSeconds = 0.5;
  bool initFails = false;                  // the SDK never reports ready
  std::vector<std::string> fillingNetworks{"Simulated"};  // names reported for fills
  std::map<SimAdFormat, SimFormatConfig> formats;
  std::map<std::string, int> failingUnits;  // ad-unit id → error code of every load
  const SimFormatConfig& Format(SimAdFormat f) const;
};

struct SimConsentConfig {
  std::string status = "Required";  // Unknown, NotRequired, Required, Obtained
  bool formAvailable = true;
  std::string updateError;          // non-empty: the consent update fails with this text
  std::string formError;            // non-empty: the form fails to load
  std::string dismissError;         // non-empty: the form is dismissed with this error
  double formSeconds = 1.5;         // without a window the form is answered after this long
};

struct SimAdsConfig {
  SimNetworkConfig applovin;
  SimNetworkConfig admob;
  SimConsentConfig consent;
  std::string countryApiUrl;        // non-empty: replaces the AdMob adapter's apiUrl
  // Non-empty: HTTP GETs are answered in-process with this body (runs without a network);
  // "!<status>" answers with that HTTP error status instead.
  std::string countryAnswer;
  double countryTimeoutSeconds = 5;
  std::uint32_t seed = 1;

  // Throws std::runtime_error with "<file>: <what>" on a bad file.
  static SimAdsConfig FromFile(const std::string& path);
  static SimAdsConfig FromJsonText(const std::string& text, const std::string& where);

  // The run's configuration: the --ads-config file, else content/config/ad_networks.json, else
  // the built-in defaults. Set() replaces it (tests, --ads-config).
  static const SimAdsConfig& Current();
  static void Set(SimAdsConfig config);
  static void SetOverrideFile(std::string path);  // loaded on the next Current()
  static void SetSeed(std::uint32_t seed);
  static void Reset();  // back to the content file on next use
};
