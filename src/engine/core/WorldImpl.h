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

struct World::Impl {
  // Both lists keep creation order; a destroyed entry becomes null and the lists are
  // compacted at the end of the frame, never while a phase walks them.
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<Component*> components;  // live, non-transform
  bool componentsDirty = false;
  bool objectsDirty = false;
  bool inRoutinePass = false;  // the routine list must not shrink while it is walked
  void Register(Component* c);
  void Compact();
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
  static size_t& slot(GameObject* g) { return g->slot_; }
  static bool& enabledFlag(Component* c) { return c->enabled_; }
  static GameObject*& owner(Component* c) { return c->gameObject_; }
  static bool& destroyReq(Object* o) { return o->destroyRequested_; }
  static bool& activeInHierarchy(GameObject* g) { return g->activeInHierarchy_; }
  static bool& detached(GameObject* g) { return g->detached_; }
  static bool& ddol(GameObject* g) { return g->dontDestroyOnLoad_; }
  static std::vector<std::unique_ptr<Component>>& comps(GameObject* g) { return g->components_; }
  static World::Impl& impl() { return *World::Get().impl_; }
  static Transform*& parent(Transform* t) { return t->parent_; }
  static std::vector<Transform*>& children(Transform* t) { return t->children_; }
  static std::vector<std::unique_ptr<EngineSystem>>& systems() { return World::Get().systems_; }
};
using WA = WorldAccess;
