/*
 * Keeps the process-wide set of analytics services in one function-local static and builds each
 * desktop one the first time its getter is called. The desktop services are handed the same
 * collector, so their records share one queue and one outbox. A system registered during static
 * initialisation ticks the services that exist once per frame, which is how their delayed answers
 * arrive.
 */
#include "platform/sim/analytics/AnalyticsServices.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/sim/analytics/AnalyticsCollector.h"
#include "platform/sim/analytics/AnalyticsSims.h"

namespace {

struct Services {
  std::unique_ptr<ByteBrewService> byteBrew;
  std::unique_ptr<FirebaseAnalyticsService> firebase;
  std::unique_ptr<AdjustService> adjust;
  std::shared_ptr<AnalyticsCollector> collector;
  // Records that the choice was made, not that a collector exists: with an empty url it is true
  // while `collector` stays null, and the configuration is not consulted again until ResetServices
  // clears it.
  bool collectorMade = false;
  bool quitHooked = false;
};

Services& S() {
  static Services s;
  return s;
}

// One collector for the three desktop services, made with the first of them.
std::shared_ptr<AnalyticsCollector> Collector() {
  Services& s = S();
  if (!s.quitHooked) {
    // ResetServices leaves this flag set, so the quit handler is added once. The handler looks up
    // S() when it runs and therefore finds whichever collector is current then.
    s.quitHooked = true;
    // A clean exit keeps what is still queued for the next start.
    Application::quitting().Add([] {
      if (S().collector) S().collector->Shutdown();
    });
  }
  if (s.collectorMade) return s.collector;
  s.collectorMade = true;
  const auto& c = SimAnalyticsConfig::Current().collector;
  if (c.url.empty()) return nullptr;
  AnalyticsCollector::Options o;
  o.url = c.url;
  o.outboxPath = (std::filesystem::path(ServiceLog::DataDir()) / "analytics_outbox.jsonl").string();
  // Raised to at least 1 before the cast, because a negative int would turn into a huge size_t: -5
  // and 0 both become 1.
  o.batchSize = static_cast<size_t>(std::max(1, c.batchSize));
  o.queueLimit = static_cast<size_t>(std::max(1, c.queueLimit));
  o.retryBaseSeconds = c.retryBaseSeconds;
  o.retryMaxSeconds = c.retryMaxSeconds;
  o.timeoutSeconds = c.timeoutSeconds;
  s.collector = std::make_shared<AnalyticsCollector>(std::move(o));
  return s.collector;
}

class AnalyticsServicesSystem : public EngineSystem {
 public:
  int order() const override { return -90; }  // answers land before the components' updates
  void OnFrameStart() override { AnalyticsServices::OnFrame(Time::unscaledDeltaTime); }
};

// The comma expression runs the registration and yields true, giving the constant a value to hold.
const bool registered =
    (World::RegisterSystemFactory([] { return std::make_unique<AnalyticsServicesSystem>(); }), true);

}  // namespace

ByteBrewService& AnalyticsServices::ByteBrew() {
  auto& p = S().byteBrew;
  // The service keeps its own copy of the configuration, so a later SetCurrent reaches only
  // services made after it.
  if (!p) p = std::make_unique<SimByteBrew>(SimAnalyticsConfig::Current(), Collector());
  return *p;
}

FirebaseAnalyticsService& AnalyticsServices::Firebase() {
  auto& p = S().firebase;
  if (!p) p = std::make_unique<SimFirebase>(SimAnalyticsConfig::Current(), Collector());
  return *p;
}

AdjustService& AnalyticsServices::Adjust() {
  auto& p = S().adjust;
  if (!p) p = std::make_unique<SimAdjust>(Collector());
  return *p;
}

// Replacing a service destroys the old one, so a reference obtained from a getter must not be kept
// across this call.
void AnalyticsServices::SetByteBrew(std::unique_ptr<ByteBrewService> service) { S().byteBrew = std::move(service); }
void AnalyticsServices::SetFirebase(std::unique_ptr<FirebaseAnalyticsService> service) {
  S().firebase = std::move(service);
}
void AnalyticsServices::SetAdjust(std::unique_ptr<AdjustService> service) { S().adjust = std::move(service); }

void AnalyticsServices::ResetServices() {
  Services& s = S();
  s.byteBrew.reset();
  s.firebase.reset();
  s.adjust.reset();
  // Shut down explicitly because a caller of CollectorInUse may still share ownership, in which
  // case dropping this pointer alone would not stop the worker.
  if (s.collector) s.collector->Shutdown();
  s.collector.reset();
  s.collectorMade = false;
}

std::shared_ptr<AnalyticsCollector> AnalyticsServices::CollectorInUse() { return S().collector; }

void AnalyticsServices::OnFrame(float unscaledDeltaTime) {
  // Only the services in use: ticking must not start one.
  Services& s = S();
  if (s.byteBrew) s.byteBrew->OnFrame(unscaledDeltaTime);
  if (s.firebase) s.firebase->OnFrame(unscaledDeltaTime);
  if (s.adjust) s.adjust->OnFrame(unscaledDeltaTime);
}
