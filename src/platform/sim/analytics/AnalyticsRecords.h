#pragma once
// The records the three analytics services take: parameter values, Firebase parameters and
// consent, Adjust's ad-revenue and partner-sharing records, and what an ad network reports when
// an ad is paid for.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/data/EnumTraits.h"

// An integer, a double or a text, as the services accept them.
using AnalyticsValue = std::variant<std::int64_t, double, std::string>;
// Ordered key/value parameters of one event.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct FirebaseParameter {
  std::string name;
  AnalyticsValue value;
};

enum class FirebaseDependencyStatus : std::int32_t {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
enum class FirebaseConsentType : std::int32_t { AnalyticsStorage = 0, AdStorage = 1, AdUserData = 2, AdPersonalization = 3 };
enum class FirebaseConsentStatus : std::int32_t { Granted = 0, Denied = 1 };
using FirebaseConsent = std::vector<std::pair<FirebaseConsentType, FirebaseConsentStatus>>;

enum class ByteBrewProgressionTypes : std::int32_t { Started = 0, Completed = 1, Failed = 2 };

// Adjust's ad-revenue record; `source` names the mediation SDK ("admob_sdk", ...).
struct AdjustAdRevenue {
  std::string source;
  std::optional<double> revenue;
  std::string currency;
  std::string adRevenueNetwork;
  std::string adRevenueUnit;
  void setRevenue(double amount, std::string currencyCode) {
    revenue = amount;
    currency = std::move(currencyCode);
  }
};

// Adjust's partner data-sharing record: an optional on/off and granular options per partner.
struct AdjustThirdPartySharing {
  struct Option {
    std::string partner, key, value;
  };
  std::optional<bool> isEnabled;
  std::vector<Option> granularOptions;
  void addGranularOption(std::string partner, std::string key, std::string value) {
    granularOptions.push_back({std::move(partner), std::move(key), std::move(value)});
  }
};

// What an AdMob ad reports when it is paid for.
struct AdValue {
  std::int64_t Value = 0;  // micros of the currency
  std::string CurrencyCode = "USD";
  std::int32_t Precision = 0;
};

// What a MAX ad reports when it is paid for.
struct MaxAdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;  // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN", ...
  std::string NetworkName;
  std::string Placement;
  double Revenue = 0;    // USD
};

HW_ENUM_NAMES(FirebaseDependencyStatus, {"Available", 0}, {"UnavailableDisabled", 1},
              {"UnavailableInvalid", 2}, {"UnavailableMissing", 3}, {"UnavailablePermission", 4},
              {"UnavailableUpdateRequired", 5}, {"UnavailableUpdating", 6}, {"UnavailableOther", 7})
HW_ENUM_NAMES(FirebaseConsentType, {"AnalyticsStorage", 0}, {"AdStorage", 1}, {"AdUserData", 2},
              {"AdPersonalization", 3})
HW_ENUM_NAMES(FirebaseConsentStatus, {"Granted", 0}, {"Denied", 1})
HW_ENUM_NAMES(ByteBrewProgressionTypes, {"Started", 0}, {"Completed", 1}, {"Failed", 2})
