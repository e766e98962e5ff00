#pragma once
// What one desktop analytics service received: a JSON line per record in
// <data dir>/<service>.jsonl, {"t": game seconds, "service", "kind", "name", "params"/"value"},
// also handed to the collector when one is configured.
#include <fstream>
#include <memory>
#include <string>
#include <nlohmann/json.hpp>

#include "platform/sim/analytics/AnalyticsRecords.h"

class AnalyticsCollector;

class ServiceLog {
 public:
  ServiceLog(std::string service, std::shared_ptr<AnalyticsCollector> collector);

  // A record with "t", "service", "kind" and "name" already filled; add fields, then Write.
  nlohmann::ordered_json Record(const std::string& kind, const std::string& name) const;
  void Write(const nlohmann::ordered_json& record);

  const std::string& service() const { return service_; }
  std::string path() const;
  static std::string DataDir();

  static nlohmann::ordered_json ToJson(const AnalyticsValue& value);
  static nlohmann::ordered_json ToJson(const AnalyticsParams& params);

 private:
  std::string service_;
  std::shared_ptr<AnalyticsCollector> collector_;
  std::ofstream out_;
  std::string openPath_;
  bool reportedFailure_ = false;
};
