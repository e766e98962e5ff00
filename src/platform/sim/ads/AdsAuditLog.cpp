/*
 * Appends ad events as JSON, one object per line, to a file chosen anew on each call. Logging is
 * best effort: without a path, or when the file can't be opened, the line is dropped and the
 * caller isn't told.
 */
#include "platform/sim/ads/AdsAuditLog.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace {
std::string& PathSlot() {
  static std::string path;
  return path;
}
}  // namespace

void AdsAuditLog::SetPath(std::string path) { PathSlot() = std::move(path); }

std::string AdsAuditLog::Path() {
  if (!PathSlot().empty()) return PathSlot();
  if (Application::persistentDataPath.empty()) return {};
  return Application::persistentDataPath + "/ads.jsonl";
}

void AdsAuditLog::Append(std::string_view network, std::string_view format, std::string_view unit,
                         std::string_view event, const nlohmann::json& extra) {
  const std::string path = Path();
  if (path.empty()) return;
  nlohmann::ordered_json line;
  line["t"] = Time::timeAsDouble;
  line["network"] = network;
  line["format"] = format;
  line["unit"] = unit;
  line["event"] = event;
  // A key in extra that repeats one above, such as "unit", replaces that value and keeps its place
  // in the line.
  if (extra.is_object())
    for (auto& [key, value] : extra.items()) line[key] = value;
  std::error_code ec;
  // The error code form keeps a failure from throwing; it shows up below as a file that doesn't
  // open.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::app);
  if (out) out << line.dump() << '\n';
}
