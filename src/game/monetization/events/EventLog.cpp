/*
 * Turns an event into one JSON object and appends it as a line to the log file. Append opens the
 * file anew on each call and closes it on return, so no stream is kept between events.
 */
#include "game/monetization/events/EventLog.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace VantorelMonetization::EventsTracking {

namespace {
bool g_reportedFailure = false;
}

std::string EventLog::DataDir() {
  return Application::persistentDataPath.empty() ? PlayerPrefs::DefaultDataDir()
                                                 : Application::persistentDataPath;
}

std::string EventLog::Path() { return (std::filesystem::path(DataDir()) / kFileName).string(); }

void EventLog::Append(std::string_view kind, std::string_view name, const EventParameters* parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Visiting the variant stores the held type itself, so integers, doubles and texts stay distinct
  // in the JSON.
  if (parameters)
    for (const auto& [key, value] : *parameters)
      std::visit([&](const auto& v) { params[key] = v; }, value);
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["t"] = Time::timeAsDouble;
  line["sink"] = "catalogue";
  line["kind"] = kind;
  line["name"] = name;
  line["params"] = std::move(params);

  std::error_code ec;
  // The error_code form does not throw on a file system error; a missing folder then shows up as a
  // stream that fails to open.
  std::filesystem::create_directories(DataDir(), ec);
  std::ofstream out(Path(), std::ios::app);
  // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8
  // where the default would throw.
  if (out) out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  if (!out && !g_reportedFailure) {
    // Once per run: analytics must never stop play, but a missing log should not go unnoticed.
    g_reportedFailure = true;
    Debug::LogWarning("events: cannot write " + Path());
  }
}

}  // namespace VantorelMonetization::EventsTracking
