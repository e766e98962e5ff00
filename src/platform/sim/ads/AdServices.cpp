/*
 * Holds one slot each for the MAX, mobile ads, consent and HTTP services, filled by the getter on
 * first use or by a setter. A system registered with the world calls OnFrame at each frame start,
 * which runs the due callbacks of the live simulated networks and then polls the HTTP service. The
 * slots have no lock, so all use belongs on the main thread.
 */
#include "platform/sim/ads/AdServices.h"

#include "engine/core/World.h"
#include "platform/sim/ads/SimAdNetwork.h"
#include "platform/sim/ads/SimMaxSdk.h"
#include "platform/sim/ads/SimMobileAds.h"

namespace {

struct Slots {
  std::unique_ptr<MaxSdkService> max;
  std::unique_ptr<MobileAdsService> mobileAds;
  std::unique_ptr<ConsentService> consent;
  std::unique_ptr<HttpGetService> http;
};
Slots& S() {
  // Never destroyed: what the services still hold at exit (overlays, callbacks into the world)
  // must not be torn down after the world is gone.
  static auto* slots = new Slots();
  return *slots;
}

class AdServicesSystem : public EngineSystem {
 public:
  int order() const override { return -90; }  // after the platform services, before input
  void OnFrameStart() override { AdServices::OnFrame(); }
};
const bool registered =
    (World::RegisterSystemFactory([] { return std::make_unique<AdServicesSystem>(); }), true);

}  // namespace

MaxSdkService& AdServices::Max() {
  // The configuration is looked up only while the slot is empty, so a different one takes effect
  // here after a Reset or a SetMax(nullptr).
  if (!S().max) S().max = std::make_unique<SimMaxSdk>(SimAdsConfig::Current().applovin, SimAdsConfig::Current().seed);
  return *S().max;
}
MobileAdsService& AdServices::MobileAds() {
  if (!S().mobileAds)
    S().mobileAds = std::make_unique<SimMobileAds>(SimAdsConfig::Current().admob, SimAdsConfig::Current().seed);
  return *S().mobileAds;
}
ConsentService& AdServices::Consent() {
  if (!S().consent)
    S().consent = std::make_unique<SimConsent>(SimAdsConfig::Current().consent, SimAdsConfig::Current().seed);
  return *S().consent;
}
HttpGetService& AdServices::Http() {
  if (!S().http) {
    const std::string& answer = SimAdsConfig::Current().countryAnswer;
    // Without a configured country answer requests really go out through libcurl; with one, they
    // are answered locally.
    if (answer.empty())
      S().http = std::make_unique<CurlHttpGet>();
    else
      S().http = std::make_unique<FixedAnswerHttpGet>(answer);
  }
  return *S().http;
}
// The old service is destroyed here, so references from an earlier Max() dangle, and handlers
// subscribed to its events are gone with it. The same goes for the other setters and Reset.
void AdServices::SetMax(std::unique_ptr<MaxSdkService> service) { S().max = std::move(service); }
void AdServices::SetMobileAds(std::unique_ptr<MobileAdsService> service) { S().mobileAds = std::move(service); }
void AdServices::SetConsent(std::unique_ptr<ConsentService> service) { S().consent = std::move(service); }
void AdServices::SetHttp(std::unique_ptr<HttpGetService> service) { S().http = std::move(service); }

void AdServices::Reset() {
  S().max.reset();
  S().mobileAds.reset();
  S().consent.reset();
  S().http.reset();
}

SimAdNetwork* AdServices::SimulatedMax() {
  // Reads the slot directly so that asking doesn't create a service; an empty slot or another
  // implementation gives null.
  auto* sim = dynamic_cast<SimMaxSdk*>(S().max.get());
  return sim ? &sim->network() : nullptr;
}
SimAdNetwork* AdServices::SimulatedAdmob() {
  auto* sim = dynamic_cast<SimMobileAds*>(S().mobileAds.get());
  return sim ? &sim->network() : nullptr;
}

void AdServices::OnFrame() {
  // A callback may end a network (tests reset services from one): walk a copy, check each.
  std::vector<SimAdNetwork*> live = SimAdNetwork::Live();
  for (SimAdNetwork* n : live) {
    const auto& now = SimAdNetwork::Live();
    // Only the pointer value is compared, so a network that has ended is never dereferenced. One
    // created during the walk isn't in the copy and waits for the next frame.
    if (std::find(now.begin(), now.end(), n) != now.end()) n->RunDue();
  }
  // Checks the slot instead of calling Http(), which would create a service just to poll it.
  if (S().http) S().http->Poll();
}
