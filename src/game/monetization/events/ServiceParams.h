/*
 * Walks the list once and appends one service value per entry, so a repeated key stays repeated
 * and an empty list gives an empty result.
 */
#pragma once
// An event's parameters in the form the analytics services take, order and kinds kept.
#include <type_traits>

#include "game/monetization/events/EventParameters.h"
#include "platform/sim/analytics/AnalyticsRecords.h"

namespace VantorelMonetization::EventsTracking {

inline AnalyticsParams ToServiceParams(const EventParameters& parameters) {
  AnalyticsParams out;
  out.reserve(parameters.size());
  for (const auto& entry : parameters) {
    const std::string& key = entry.first;
    std::visit(
        [&out, &key](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // 32-bit integers are widened to 64 bits so that they reach AnalyticsValue as its
          // integer kind; the other kinds pass unchanged.
          if constexpr (std::is_same_v<V, std::int32_t>)
            out.emplace_back(key, AnalyticsValue(static_cast<std::int64_t>(v)));
          else
            out.emplace_back(key, AnalyticsValue(v));
        },
        entry.second);
  }
  return out;
}

}  // namespace VantorelMonetization::EventsTracking
