// Drives the platform services from the frame loop: toasts count down, finished URL openers
// are reaped, and low-memory warnings reach the game on the main thread.
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/services/Platform.h"

namespace {
class PlatformServicesSystem : public EngineSystem {
 public:
  int order() const override { return -100; }  // warnings land before input and updates
  void OnFrameStart() override { Platform::OnFrame(Time::unscaledDeltaTime); }
};

const bool registered =
    (World::RegisterSystemFactory([] { return std::make_unique<PlatformServicesSystem>(); }), true);
}  // namespace
