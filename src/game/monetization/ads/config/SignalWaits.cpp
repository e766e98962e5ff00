/*
 * Queues callbacks per world and polls their signals at the start of a frame. After adds an entry;
 * OnFrameStart drops entries whose owner is gone, moves due ones into a local list, then runs them
 * in queue order. The queue holds a bare pointer to the signal, so the signal must outlive its
 * entry.
 */
#include "game/monetization/ads/config/SignalWaits.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/monetization/ads/config/DelaySignal.h"

namespace {

struct Waiting {
  const DelaySignal* signal;
  Ref<Component> owner;
  std::int64_t queuedFrame;
  std::function<void()> work;
};

// One per world, so a reset world forgets what the old one queued.
class SignalWaitSystem : public EngineSystem {
 public:
  int order() const override { return 60; }
  void OnFrameStart() override {
    // Work may queue more work; that waits for a later frame.
    std::vector<Waiting> due;
    for (size_t i = 0; i < waiting_.size();) {
      Waiting& w = waiting_[i];
      // The owner is tested before the signal is touched, so a signal stored inside a destroyed
      // owner is not read.
      if (!w.owner) {
        waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (w.queuedFrame < Time::frameCount && w.signal->IsCompleted()) {
        due.push_back(std::move(w));
        waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    // Owners are tested again because earlier work in this loop may have destroyed one.
    for (auto& w : due)
      if (w.owner) w.work();
  }
  std::vector<Waiting> waiting_;
};

const bool registered =
    (World::RegisterSystemFactory([] { return std::make_unique<SignalWaitSystem>(); }), true);

}  // namespace

namespace SignalWaits {

void After(const DelaySignal& signal, Component* owner, std::function<void()> work) {
  auto* system = World::GetSystem<SignalWaitSystem>();
  if (!system || !owner) return;
  system->waiting_.push_back({&signal, Ref<Component>(owner), Time::frameCount, std::move(work)});
}

int Pending() {
  auto* system = World::GetSystem<SignalWaitSystem>();
  return system ? static_cast<int>(system->waiting_.size()) : 0;
}

}  // namespace SignalWaits
