// Commits the settings store when the application pauses and before a scene is replaced, so a
// phone that kills a backgrounded game loses nothing.
#include "engine/core/World.h"
#include "platform/store/PlayerPrefs.h"

namespace {
class StoreFlushSystem : public EngineSystem {
 public:
  void OnApplicationPause(bool paused) override {
    if (paused) PlayerPrefs::Save();
  }
  void OnSceneUnload() override { PlayerPrefs::Save(); }
};

const bool registered = (World::RegisterSystemFactory([] { return std::make_unique<StoreFlushSystem>(); }), true);
}  // namespace
