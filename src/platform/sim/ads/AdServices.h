#pragma once
// The run's ad, consent and HTTP services. Simulated ones are made on first use from the
// simulated-network configuration; tests replace them or reset them between cases.
#include <memory>

#include "platform/sim/ads/HttpGetService.h"
#include "platform/sim/ads/MaxSdkService.h"
#include "platform/sim/ads/MobileAdsService.h"

class SimAdNetwork;

class AdServices {
 public:
  static MaxSdkService& Max();
  static MobileAdsService& MobileAds();
  static ConsentService& Consent();
  static HttpGetService& Http();
  static void SetMax(std::unique_ptr<MaxSdkService> service);
  static void SetMobileAds(std::unique_ptr<MobileAdsService> service);
  static void SetConsent(std::unique_ptr<ConsentService> service);
  static void SetHttp(std::unique_ptr<HttpGetService> service);
  // Drops every service (and what they show); the next use makes fresh ones.
  static void Reset();
  // The simulated networks behind Max() and MobileAds(), when those are the simulated ones.
  static SimAdNetwork* SimulatedMax();
  static SimAdNetwork* SimulatedAdmob();
  // Once per frame: due callbacks of every simulated network, finished HTTP requests.
  static void OnFrame();
};
