/*
 * Requests Firebase's dependency check and handles the answer in a callback, which either opens
 * the flag that the revenue reports test or logs the status by name.
 */
#include "game/monetization/ads/FirebaseManager.h"

#include <fmt/format.h>

#include "engine/data/EnumTraits.h"
#include "game/monetization/VL_Extensions.h"
#include "platform/sim/analytics/AnalyticsServices.h"

namespace VantorelMonetization::AdsManagement {

void FirebaseManager::InitFirebase() {
  AnalyticsServices::Firebase().CheckAndFixDependenciesAsync([](FirebaseDependencyStatus status) {
    if (status == FirebaseDependencyStatus::Available) {
      IsInitialized = true;
      VL_Extensions::LogDebug("Enabling Firebase Analytics");
      AnalyticsServices::Firebase().SetAnalyticsCollectionEnabled(true);
    } else {
      // IsInitialized is left untouched, so while it is false the revenue reports skip their
      // Firebase event.
      VL_Extensions::LogError(fmt::format("Could not resolve all Firebase dependencies: {}", EnumName(status)));
    }
  });
}

}  // namespace VantorelMonetization::AdsManagement
