/*
 * Formats one service's records as single JSON lines, appends them to that service's file and
 * passes the same text to the collector. Callers take a prefilled object from Record, add their
 * fields and hand it to Write, which opens the file on first use.
 */
#include "platform/sim/analytics/ServiceLog.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "platform/sim/analytics/AnalyticsCollector.h"
#include "platform/store/PlayerPrefs.h"

ServiceLog::ServiceLog(std::string service, std::shared_ptr<AnalyticsCollector> collector)
    : service_(std::move(service)), collector_(std::move(collector)) {}

std::string ServiceLog::DataDir() {
  return Application::persistentDataPath.empty() ? PlayerPrefs::DefaultDataDir()
                                                 : Application::persistentDataPath;
}

std::string ServiceLog::path() const {
  return (std::filesystem::path(DataDir()) / (service_ + ".jsonl")).string();
}

nlohmann::ordered_json ServiceLog::Record(const std::string& kind, const std::string& name) const {
  nlohmann::ordered_json r = nlohmann::ordered_json::object();
  r["t"] = Time::timeAsDouble;
  r["service"] = service_;
  r["kind"] = kind;
  r["name"] = name;
  return r;
}

void ServiceLog::Write(const nlohmann::ordered_json& record) {
  // An indent of -1 keeps the record on one line, and `replace` substitutes invalid UTF-8 where
  // the default handler would throw.
  const std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // The data folder can change between runs in one process (tests): follow it.
  const std::string p = path();
  if (p != openPath_) {
    out_.close();
    // Closing a stream that was not open sets its fail bit, so the state is cleared before
    // reopening.
    out_.clear();
    std::error_code ec;
    std::filesystem::create_directories(DataDir(), ec);
    out_.open(p, std::ios::app);
    // Remembered even if opening failed, so a bad path is not retried on every record.
    openPath_ = p;
  }
  if (out_) out_ << line << '\n' << std::flush;
  // Tested after the write, so it catches a failed open as well as a failed write, and warns once
  // per log.
  if (!out_ && !reportedFailure_) {
    reportedFailure_ = true;
    Debug::LogWarning("analytics: cannot write " + p);
  }
  // Independent of the file: the collector gets the line even when the disk write failed.
  if (collector_) collector_->Post(line);
}

nlohmann::ordered_json ServiceLog::ToJson(const AnalyticsValue& value) {
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

nlohmann::ordered_json ServiceLog::ToJson(const AnalyticsParams& params) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) j[key] = ToJson(value);
  return j;
}
