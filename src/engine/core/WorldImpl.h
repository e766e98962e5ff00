#pragma once
// The world's own state, shared by its two halves: World.cpp (objects, activation, destroys,
// clones) and WorldLoop.cpp (the frame's phases, routines and delayed calls).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routines/Coroutine.h"

struct InvokeEntry {
  Component* owner;
  std::shared_ptr<LifeToken> token;
  std::string name;
  std::function<void()> fn;
  double at;
  float repeat;
  bool cancelled = false;
};

struct PendingDestroy {
  Object* target;
  std::shared_ptr<LifeToken> token;
  double at;
};

// The per-frame hooks with a list of their own.
enum FrameHook : int { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kFrameHookCount };
static_assert(kFixedUpdateHook == 0 && kUpdateHook == 1 && kLateUpdateHook == 2, "Component::Make's bits");

struct World::Impl {
  // All lists keep creation order; a destroyed entry becomes null and the lists are
  // compacted at the end of the frame, never while a phase walks them.
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<Component*> components;  // live, non-transform
  // Subsets of `components`: those whose hook may be overridden, and those that woke up or
  // were enabled and have not started yet (by registration serial).
  std::vector<Component*> hookLists[kFrameHookCount];
  struct StartEntry {
    uint64_t serial;
    Component* c;
  };
  std::vector<StartEntry> startQueue;
  uint64_t lastSerial = 0;
  size_t startWalk = 0;  // the start queue's entry being started, while inStartPass
  bool inStartPass = false;
  bool hooksDirty = false;
  bool startQueueDirty = false;
  bool componentsDirty = false;
  bool objectsDirty = false;
  bool inRoutinePass = false;  // the routine list must not shrink while it is walked
  void Register(Component* c);
  void Unregister(Component* c);
  void Compact();
  void CompactStartQueue();
  // Queues a registered, unstarted component for Start (once).
  void QueueStart(Component* c);
  std::vector<std::unique_ptr<hw_routines::RoutineState>> routines;
  uint64_t nextRoutineId = 0;
  std::vector<InvokeEntry> invokes;
  // The token is taken when the destroy is asked for: the object may be freed before the queue
  // drains (DestroyImmediate of its parent).
  std::vector<std::pair<Object*, std::shared_ptr<LifeToken>>> destroyQueue;
  std::vector<PendingDestroy> delayed;
  double fixedAccumulator = 0;
  std::string pendingScene;
  bool hasPendingScene = false;
  bool tearingDown = false;
};

struct WorldAccess {
  static bool& awoken(Component* c) { return c->awoken_; }
  static bool& started(Component* c) { return c->started_; }
  static bool& enabledHook(Component* c) { return c->enabledHookCalled_; }
  static bool& registered(Component* c) { return c->registered_; }
  static size_t& slot(Component* c) { return c->slot_; }
  static uint8_t& frameHooks(Component* c) { return c->frameHooks_; }
  static size_t& hookSlot(Component* c, int hook) { return c->hookSlot_[hook]; }
  static uint64_t& serial(Component* c) { return c->serial_; }
  static size_t& slot(GameObject* g) { return g->slot_; }
  static bool& enabledFlag(Component* c) { return c->enabled_; }
  static GameObject*& owner(Component* c) { return c->gameObject_; }
  static bool& destroyReq(Object* o) { return o->destroyRequested_; }
  static bool& activeInHierarchy(GameObject* g) { return g->activeInHierarchy_; }
  static bool& detached(GameObject* g) { return g->detached_; }
  static bool& ddol(GameObject* g) { return g->dontDestroyOnLoad_; }
  static std::vector<std::unique_ptr<Component>>& comps(GameObject* g) { return g->components_; }
  static void componentsChanged(GameObject* g) { g->ComponentsChanged(); }
  static World::Impl& impl() { return *World::Get().impl_; }
  static Transform*& parent(Transform* t) { return t->parent_; }
  static std::vector<Transform*>& children(Transform* t) { return t->children_; }
  static std::vector<std::unique_ptr<EngineSystem>>& systems() { return World::Get().systems_; }
};
using WA = WorldAccess;

// What Start waits for. A component only gets there by waking up or being enabled, which queue it.
inline bool ReadyToStart(Component* c) {
  return !WA::started(c) && WA::awoken(c) && c->enabled() && c->gameObject()->activeInHierarchy();
}
