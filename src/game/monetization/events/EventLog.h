#pragma once
// The catalogue's own record of every event it hands on: one JSON line per event in
// <data dir>/events.jsonl, {"t": game seconds, "sink": "catalogue", "kind": ..., "name": ...,
// "params": {...}}, parameters in their order, integers as JSON integers, doubles always with a
// decimal point, texts as strings. Tests, tools and headless runs read this file.
#include <string>
#include <string_view>

#include "game/monetization/events/EventParameters.h"

namespace VantorelMonetization::EventsTracking {

class EventLog {
 public:
  static constexpr const char* kFileName = "events.jsonl";

  // kind: "event" (the catalogue's events), "progression" (the progression record) or
  // "adjust" (a level-token event). A null `parameters` is a bare event, written as {}.
  static void Append(std::string_view kind, std::string_view name, const EventParameters* parameters);

  // Application::persistentDataPath, or the settings store's default data folder when unset.
  static std::string DataDir();
  static std::string Path();
};

}  // namespace VantorelMonetization::EventsTracking
