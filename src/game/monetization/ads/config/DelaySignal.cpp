/*
 * Stores its creation time and compares elapsed time on each query, so nothing has to tick it.
 */
#include "game/monetization/ads/config/DelaySignal.h"

#include "engine/core/Time.h"

DelaySignal::DelaySignal(double seconds)
    : seconds_(seconds), startedAt_(Time::realtimeSinceStartupAsDouble) {}

bool DelaySignal::IsCompleted() const {
  return Time::realtimeSinceStartupAsDouble - startedAt_ >= seconds_;
}
