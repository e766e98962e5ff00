/*
 * Reacts to the platform's low-memory signal, from Start until OnDestroy. Each warning raises a
 * running count, and the configured switches fire when the count equals their threshold. Reporting
 * and freeing memory come last.
 */
#include "game/diagnostics/MemoryAlert.h"

#include "engine/core/Resources.h"
#include "engine/data/Reflect.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/config/AdSdkType.h"
#include "game/monetization/events/EventsTracker.h"
#include "platform/services/MemoryRelease.h"
#include "platform/services/Platform.h"
#include "platform/services/Profiler.h"
#include "game/addons/SingleInstance.h"

using VantorelMonetization::AdsManagement::AdSdkType;
using VantorelMonetization::AdsManagement::AdsManager;
using VantorelMonetization::EventsTracking::EventParameters;
using VantorelMonetization::EventsTracking::EventsTracker;

void MemoryAlert::Reflect(Reflector<MemoryAlert>& r) {
  r.Field("_disableApplovin", &MemoryAlert::_disableApplovin)
      .Field("_disableApplovinNetworkOnCount", &MemoryAlert::_disableApplovinNetworkOnCount)
      .Field("_disableAdmob", &MemoryAlert::_disableAdmob)
      .Field("_disableAdmobNetworkOnCount", &MemoryAlert::_disableAdmobNetworkOnCount)
      .Field("_disableVFX", &MemoryAlert::_disableVFX)
      .Field("_disableVFXOnCount", &MemoryAlert::_disableVFXOnCount)
      .Field("_disableEnviroments", &MemoryAlert::_disableEnviroments)
      .Field("_disableEnviromentsOnCount", &MemoryAlert::_disableEnviromentsOnCount)
      .Field("_maxEventCount", &MemoryAlert::_maxEventCount);
}

void MemoryAlert::Awake() { AddOns::ClaimInstance(Instance, this, AddOns::InstanceLifetime::RunDetached); }

void MemoryAlert::Start() {
  subscription_ = Platform::lowMemory().Add([this] { OnLowMemory(); });
}

void MemoryAlert::OnDestroy() {
  // The handler captures this, so it must be removed before the component goes away; 0 means
  // nothing is subscribed.
  if (subscription_) Platform::lowMemory().Remove(subscription_);
  subscription_ = 0;
}

void MemoryAlert::OnLowMemory() {
  // Incremented first, so thresholds count from 1 and a threshold of 0 is not met.
  ++_count;
  auto block = [this](AdSdkType sdk) {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->BlockNetwork(sdk);
    // Raised even when there is no AdsManager to do the blocking.
    OnNetworkBlocked.Invoke(sdk);
  };
  // Equality rather than >= makes each switch fire on one warning only, not on all later ones.
  if (_disableApplovin && _count == _disableApplovinNetworkOnCount) block(AdSdkType::Applovin);
  if (_disableAdmob && _count == _disableAdmobNetworkOnCount) block(AdSdkType::Admob);
  if (_disableVFX && _count == _disableVFXOnCount) {
    // The flag is set before the event, so handlers that read it see the new state.
    disabledVFX = true;
    OnDisableVFX.Invoke();
  }
  if (_disableEnviroments && _count == _disableEnviromentsOnCount) {
    disabledEnviroments = true;
    OnDisableEnviroments.Invoke();
  }
  if (_count <= _maxEventCount && EventsTracker::Instance) {
    EventParameters p;
    // The memory figures are taken before the release below, so they show the state that led to
    // the warning.
    p.Add("count", static_cast<std::int32_t>(_count))
        .Add("allocatedRam", static_cast<double>(Profiler::AllocatedMB()))
        .Add("reservedRam", static_cast<double>(Profiler::ReservedMB()));
    EventsTracker::Instance->TrackEvent("LowMemoryDetected", p);
  }
  // Runs on each warning, also after _maxEventCount has ended the reporting.
  Resources::UnloadUnusedAssets();
  ReleaseFreeHeapMemory();
}

HW_REGISTER_COMPONENT(MemoryAlert)
