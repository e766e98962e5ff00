#pragma once
// <data-dir>/ads.jsonl: one line per ad request, load result, show, close, paid impression and
// reward: {"t", "network", "format", "unit", "event", ...}. The unit ids go to this file only,
// never to stdout or stderr.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class AdsAuditLog {
 public:
  static void Append(std::string_view network, std::string_view format, std::string_view unit,
                     std::string_view event, const nlohmann::json& extra = nlohmann::json::object());
  // Where lines go ("" = <data-dir>/ads.jsonl); tests point it elsewhere.
  static void SetPath(std::string path);
  static std::string Path();
};
