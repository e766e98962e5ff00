// The world's objects: creation, activation, destroys, clones and the reset between runs.
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/core/WorldImpl.h"
#include "engine/scene/SceneManager.h"

namespace {
// A local static is built on first use, so static initialisers in other source files can register
// in whatever order they run.
std::vector<World::SystemFactory>& Factories() {
  static std::vector<World::SystemFactory> f;
  return f;
}
}  // namespace

World::World() : impl_(std::make_unique<Impl>()) {
  for (auto& f : Factories()) systems_.push_back(f());
  // The sort is stable: systems with equal order() keep the order in which their factories were
  // registered.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
  ++systemsGeneration_;  // what a system's constructor looked up saw only part of the set
}
World::~World() = default;

World& World::Get() {
  static World* world = new World();  // lives for the process; Reset() empties it
  return *world;
}

void World::RegisterSystemFactory(SystemFactory factory) { Factories().push_back(std::move(factory)); }

// The system joins the current set only. Reset() rebuilds the set from the factories and does not
// carry this instance over. The new generation makes GetSystem() drop its kept answers.
void World::AddSystem(std::unique_ptr<EngineSystem> system) {
  auto& s = Get().systems_;
  s.push_back(std::move(system));
  std::stable_sort(s.begin(), s.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
  ++Get().systemsGeneration_;
}

// ---------------------------------------------------------------- lifecycle

namespace {
void Teardown(World::Impl& w, GameObject* go);
}


static void CallAwake(Component* c) {
  // Set before the hook runs, so a path that comes back to this component during Awake does not
  // wake it a second time.
  WA::awoken(c) = true;
  WA::impl().QueueStart(c);
  c->Awake();
}
static void CallEnable(Component* c) {
  // enabledHook records that OnEnable was delivered, apart from the enabled setting itself. It
  // keeps the two hooks strictly in pairs: a repeated call in either direction does nothing.
  if (WA::enabledHook(c)) return;
  WA::enabledHook(c) = true;
  WA::impl().QueueStart(c);
  c->OnEnable();
}
static void CallDisable(Component* c) {
  if (!WA::enabledHook(c)) return;
  WA::enabledHook(c) = false;
  c->OnDisable();
}

void World::OnComponentAttached(Component* c) {
  GameObject* go = c->gameObject();
  // Components of a detached object are registered later, by MarkLive. A Transform is not
  // registered at all, so it gets no hooks.
  if (go->isDetached() || dynamic_cast<Transform*>(c)) return;
  auto& w = Get().impl_;
  go->transform()->MarkHierarchyChanged();
  w->Register(c);
  if (go->activeInHierarchy()) {
    CallAwake(c);
    // Awake may have disabled the component, asked for its destruction or deactivated the object,
    // so all three are checked again.
    if (c->enabled() && !c->destroyRequested() && go->activeInHierarchy()) CallEnable(c);
  }
}

namespace {
// `marked`: the hierarchy's version already moved for this change (a parent's refresh).
void Refresh(GameObject* go, bool marked) {
  if (go->isDetached()) return;
  Transform* p = go->transform()->parent();
  bool want = go->activeSelf() && (!p || p->gameObject()->activeInHierarchy());
  // With no change here the children are right already, since their state depends on their own
  // flag and on this one. This also ends the recursion early.
  if (want == go->activeInHierarchy()) return;
  // Written before the hooks run, so they read the new state and a nested Refresh compares against
  // it.
  WA::activeInHierarchy(go) = want;
  if (!marked) go->transform()->MarkHierarchyChanged();
  // Components may add components while they wake up: walk by index.
  auto& comps = WA::comps(go);
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!WA::registered(c)) continue;
    if (want) {
      if (!go->activeInHierarchy()) break;  // deactivated by an earlier hook
      // A disabled component still wakes up with its object; only OnEnable waits for the enabled
      // flag.
      if (!WA::awoken(c)) CallAwake(c);
      if (c->enabled() && go->activeInHierarchy()) CallEnable(c);
    } else {
      CallDisable(c);
      // Deactivating the object stops routines. Disabling just the component, in
      // SetComponentEnabled, leaves them running.
      World::StopRoutines(c);
    }
  }
  // Children follow; copy because hooks may reparent.
  std::vector<Transform*> kids = go->transform()->children();
  for (Transform* t : kids) Refresh(t->gameObject(), true);
}
}  // namespace

void World::RefreshActive(GameObject* go) { Refresh(go, false); }

void World::SetComponentEnabled(Component* c, bool value) {
  if (WA::enabledFlag(c) == value) return;
  // The setting is stored even when no hook may run yet; Refresh reads it when the object becomes
  // active.
  WA::enabledFlag(c) = value;
  GameObject* go = c->gameObject();
  if (!go || go->isDetached() || !WA::registered(c) || !go->activeInHierarchy()) return;
  if (value) {
    // Another component's Awake can enable this one before Refresh has reached it. It wakes up
    // here, and Refresh then finds both marks set and repeats nothing.
    if (!WA::awoken(c)) {
      CallAwake(c);
    }
    CallEnable(c);
  } else {
    CallDisable(c);
  }
}

GameObject* World::NewDetached(std::string name) {
  auto& w = *Get().impl_;
  auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  // The world owns the object and callers get a plain pointer. The slot is its index in objects,
  // which lets Free find the owning entry without a search.
  WA::slot(raw) = w.objects.size();
  w.objects.push_back(std::move(go));
  return raw;
}

namespace {
void MarkLive(GameObject* root) {
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    const auto& kids = g->transform()->children();
    // Pushed in reverse so that the first child is popped first. A root with children a and b is
    // visited as root, a, b, and registration follows that order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  auto& w = WA::impl();
  for (GameObject* g : order) {
    WA::detached(g) = false;
    // Starting from inactive makes the following RefreshActive see a change on each active object
    // and run its hooks.
    WA::activeInHierarchy(g) = false;
  }
  for (GameObject* g : order)
    for (auto& c : WA::comps(g))
      if (!dynamic_cast<Transform*>(c.get())) w.Register(c.get());
}
}  // namespace

void World::AttachTree(GameObject* root) {
  // The whole tree is live first so Awake can see every sibling and child.
  MarkLive(root);
  RefreshActive(root);
}

void World::AttachTrees(const std::vector<GameObject*>& roots) {
  for (GameObject* r : roots) MarkLive(r);
  for (GameObject* r : roots)
    if (r->lifeToken()->alive) RefreshActive(r);
}

void World::EndOfFrameDestroys() {
  auto& w = *Get().impl_;
  // OnDestroy handlers may destroy more: drain until quiet.
  while (!w.destroyQueue.empty()) {
    // The batch is moved out because a handler may add to destroyQueue while the loop runs, which
    // could invalidate iterators into it.
    auto batch = std::move(w.destroyQueue);
    w.destroyQueue.clear();
    for (auto& [obj, token] : batch)
      if (token->alive) DestroyNow(obj);
  }
}

void World::MarkDontDestroyOnLoad(GameObject* root) { WA::ddol(root) = true; }

void World::UnloadScene() {
  // Systems hear of the unload first, while the scene's objects still exist.
  for (auto& s : Get().systems_) s->OnSceneUnload();
  for (GameObject* root : LiveRoots())
    if (!WA::ddol(root) && root->lifeToken()->alive) {
      WA::destroyReq(root) = true;
      DestroyNow(root);
    }
  EndOfFrameDestroys();
  // Routines and delayed calls of destroyed owners are already gone; nothing else to drop.
}

const std::vector<Component*>& World::AllComponents() { return Get().impl_->components; }

void World::Impl::Register(Component* c) {
  WA::registered(c) = true;
  WA::slot(c) = components.size();
  components.push_back(c);
  // One list per frame hook, entered only when its bit is set: a mask of 5 puts the component in
  // lists 0 and 2.
  for (int h = 0; h < kFrameHookCount; ++h)
    if (WA::frameHooks(c) & (1u << h)) {
      WA::hookSlot(c, h) = hookLists[h].size();
      hookLists[h].push_back(c);
    }
  // Serials only rise, so they give the order of registration. The start queue is sorted by them.
  WA::serial(c) = ++lastSerial;
}

namespace {
// Binary search, which needs the queue sorted by serial. Entries emptied by Unregister keep their
// serial, so the order holds until they are removed.
auto FindStart(std::vector<World::Impl::StartEntry>& queue, uint64_t serial) {
  return std::lower_bound(queue.begin(), queue.end(), serial,
                          [](const World::Impl::StartEntry& e, uint64_t s) { return e.serial < s; });
}
}  // namespace

void World::Impl::QueueStart(Component* c) {
  if (!WA::registered(c) || WA::started(c)) return;
  // Placed by serial and not at the end: a component registered early but enabled late goes ahead
  // of those registered after it. An entry already present is left alone, so each component is
  // queued once.
  auto it = FindStart(startQueue, WA::serial(c));
  if (it != startQueue.end() && it->serial == WA::serial(c)) return;
  // With the walk at 3, an insert at 1 shifts the entry being started to 4, and startWalk follows
  // it there.
  const size_t at = static_cast<size_t>(it - startQueue.begin());
  startQueue.insert(it, {WA::serial(c), c});
  // Entries before the one being started are behind the walk: this pass will not see them.
  if (inStartPass && at <= startWalk) ++startWalk;
}

void World::Impl::Unregister(Component* c) {
  // Emptied, not erased: the slots of the other components stay valid until Compact() closes the
  // gaps.
  components[WA::slot(c)] = nullptr;
  componentsDirty = true;
  // A slot is only current while the entry is still listed (compaction drops the entries of
  // hooks found to be the base's).
  // Emptied entries at the end go at once: an object made and destroyed within one frame leaves
  // nothing behind. A walk by index sees the shorter list.
  auto drop = [c](std::vector<Component*>& list, size_t slot) {
    if (slot < list.size() && list[slot] == c) list[slot] = nullptr;
    while (!list.empty() && !list.back()) list.pop_back();
  };
  for (int h = 0; h < kFrameHookCount; ++h) drop(hookLists[h], WA::hookSlot(c, h));
  hooksDirty = true;
  if (auto it = FindStart(startQueue, WA::serial(c)); it != startQueue.end() && it->serial == WA::serial(c)) {
    it->c = nullptr;
    startQueueDirty = true;
    // Not while it is walked: a component queued next must still land ahead of the walk.
    while (!inStartPass && !startQueue.empty() && !startQueue.back().c) startQueue.pop_back();
  }
  WA::registered(c) = false;
}

void World::Impl::CompactStartQueue() {
  // Erasing during the pass would shift entries under startWalk. The dirty flag stays set, so a
  // later call does the work.
  if (!startQueueDirty || inStartPass) return;
  // The ones not ready come back when they wake up or are enabled.
  std::erase_if(startQueue, [](const StartEntry& e) { return !e.c || !ReadyToStart(e.c); });
  startQueueDirty = false;
}

// Closes the gaps left by destroys and keeps the remaining order. Slots must be renumbered with
// each list, because Unregister and Free index by them: [A, null, B] becomes [A, B] and B's slot
// goes from 2 to 1.
void World::Impl::Compact() {
  if (hooksDirty) {
    for (int h = 0; h < kFrameHookCount; ++h) {
      auto& list = hookLists[h];
      std::erase_if(list, [h](Component* c) { return !c || !(WA::frameHooks(c) & (1u << h)); });
      for (size_t i = 0; i < list.size(); ++i) WA::hookSlot(list[i], h) = i;
    }
    hooksDirty = false;
  }
  CompactStartQueue();
  if (componentsDirty) {
    std::erase(components, nullptr);
    for (size_t i = 0; i < components.size(); ++i) WA::slot(components[i]) = i;
    componentsDirty = false;
  }
  if (objectsDirty) {
    std::erase(objects, nullptr);
    for (size_t i = 0; i < objects.size(); ++i) WA::slot(objects[i].get()) = i;
    objectsDirty = false;
  }
}

std::vector<GameObject*> World::LiveObjects() {
  std::vector<GameObject*> out;
  for (auto& o : Get().impl_->objects)
    if (o && !o->isDetached()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::LiveRoots() {
  std::vector<GameObject*> out;
  for (auto& o : Get().impl_->objects)
    if (o && !o->isDetached() && !o->transform()->parent()) out.push_back(o.get());
  return out;
}

// Counts detached objects as well as live ones; emptied entries awaiting compaction are left out.
size_t World::ObjectCount() {
  size_t n = 0;
  for (auto& o : Get().impl_->objects) n += o != nullptr;
  return n;
}

// ---------------------------------------------------------------- destroy

void World::RequestDestroy(Object* obj, float delay) {
  if (!obj) return;
  auto& w = *Get().impl_;
  if (delay > 0) {
    // A delayed request does not mark the object, so destroyRequested() is unaffected until the
    // time comes. EndOfFrame() then calls back with delay 0, and the checks below apply at that
    // point.
    w.delayed.push_back({obj, obj->lifeToken(), Time::timeAsDouble + delay});
    return;
  }
  if (obj->destroyRequested()) return;
  if (dynamic_cast<Transform*>(obj)) {
    Debug::LogError("Can't destroy Transform component. Destroy the GameObject instead.");
    return;
  }
  WA::destroyReq(obj) = true;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    // Children are gone with their parent; mark them so their Refs can be checked early.
    std::vector<Transform*> stack(go->transform()->children());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      WA::destroyReq(t->gameObject()) = true;
      for (Transform* k : t->children()) stack.push_back(k);
    }
  }
  // The token travels with the pointer so the drain can tell whether the object is already gone
  // without touching it, for example when its parent was destroyed first.
  w.destroyQueue.emplace_back(obj, obj->lifeToken());
}

namespace {

// Ends everything that could still call into the component, but frees no memory: the owning
// pointer is in the object's component list.
void KillComponent(World::Impl& w, Component* c) {
  World::StopRoutines(c);
  World::CancelInvokes(c, nullptr);
  c->lifeToken()->alive = false;
  if (WA::registered(c)) w.Unregister(c);
}

// OnDisable for everything active, then OnDestroy for everything that woke up.
void RunDestroyHooks(GameObject* go) {
  if (!go->isDetached()) {
    for (auto& c : WA::comps(go))
      if (WA::registered(c.get())) CallDisable(c.get());
    for (auto& c : WA::comps(go))
      if (WA::registered(c.get()) && WA::awoken(c.get())) {
        // Cleared before the hook, so a nested teardown of the same component does not run
        // OnDestroy twice.
        WA::awoken(c.get()) = false;
        c->OnDestroy();
      }
  }
  // Hooks run from the parent down, whereas Free releases from the children up. The list is copied
  // because a hook may change it.
  std::vector<Transform*> kids = go->transform()->children();
  for (Transform* t : kids) RunDestroyHooks(t->gameObject());
}

void Free(World::Impl& w, GameObject* go) {
  // Each child removes itself from its parent's list as it is freed, so the walk needs its own
  // copy.
  std::vector<Transform*> kids = go->transform()->children();
  for (Transform* t : kids) Free(w, t->gameObject());
  for (auto& c : WA::comps(go)) KillComponent(w, c.get());
  go->lifeToken()->alive = false;
  if (Transform* p = go->transform()->parent()) std::erase(WA::children(p), go->transform());
  WA::parent(go->transform()) = nullptr;
  WA::children(go->transform()).clear();
  // The entry is empty and marked dirty before the object dies at the end of this scope. The
  // pointer passed in is dangling once this returns.
  std::unique_ptr<GameObject> doomed = std::move(w.objects[WA::slot(go)]);
  w.objectsDirty = true;
}

void Teardown(World::Impl& w, GameObject* go) {
  RunDestroyHooks(go);
  // Has to come before Free, which clears the parent link and releases the object.
  if (Transform* p = go->transform()->parent()) p->MarkHierarchyChanged();  // it loses a branch
  Free(w, go);
}

void TeardownComponent(World::Impl& w, Component* c) {
  GameObject* go = c->gameObject();
  if (WA::registered(c)) {
    CallDisable(c);
    if (WA::awoken(c)) {
      WA::awoken(c) = false;
      c->OnDestroy();
    }
  }
  KillComponent(w, c);
  go->transform()->MarkHierarchyChanged();
  auto& comps = WA::comps(go);
  // Searched for only now, because the hooks above may have added or removed components.
  auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  if (it != comps.end()) {
    // Held until the end of the block, so the destructor runs when the list no longer contains the
    // component.
    std::unique_ptr<Component> doomed = std::move(*it);
    comps.erase(it);
    WA::componentsChanged(go);
  }
}

}  // namespace

void World::DestroyNow(Object* obj) {
  if (!obj || !obj->lifeToken()->alive) return;
  auto& w = *Get().impl_;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    Teardown(w, go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    // Transforms go only with their object. RequestDestroy logs an error for this; here the call
    // just returns.
    if (dynamic_cast<Transform*>(c)) return;
    TeardownComponent(w, c);
  }
}

// The order matters: due and queued destroys finish before a pending scene is loaded, systems then
// see the result, and compaction comes last, when the hooks of this phase are done.
void World::EndOfFrame() {
  auto& w = *Get().impl_;
  // Delayed destroys that fell due join the queue.
  for (size_t i = 0; i < w.delayed.size();) {
    auto& d = w.delayed[i];
    if (!d.token->alive) {
      w.delayed.erase(w.delayed.begin() + i);
    } else if (Time::timeAsDouble + 1e-9 >= d.at) {
      // Copied out first, because d refers into the vector that the next line erases from. The
      // index stays put, as the following entry moves into this place.
      Object* o = d.target;
      w.delayed.erase(w.delayed.begin() + i);
      RequestDestroy(o, 0);
    } else {
      ++i;
    }
  }
  EndOfFrameDestroys();
  if (w.hasPendingScene) {
    // Cleared before loading, so a load requested during PerformLoad is kept for the next frame.
    w.hasPendingScene = false;
    std::string name = std::move(w.pendingScene);
    SceneManager::PerformLoad(name);
  }
  for (auto& s : Get().systems_) s->OnEndOfFrame();
  w.Compact();
}

void World::RequestSceneLoad(std::string name) {
  auto& w = *Get().impl_;
  // A single name is held: a second request in the same frame replaces the first.
  w.pendingScene = std::move(name);
  w.hasPendingScene = true;
}

// ---------------------------------------------------------------- clone

namespace {
// Builds the copied tree and records each original with its copy, but copies no registered fields
// yet. Children are linked directly, not through SetParent, so local values stay as copied and no
// activation runs.
void CloneInto(const GameObject* src, GameObject* dst, CloneMap& map) {
  dst->tag = src->tag;
  dst->layer = src->layer;
  dst->SetActive(src->activeSelf());
  Transform* st = src->transform();
  Transform* dt = dst->transform();
  dt->SetLocalPosition(st->localPosition());
  dt->SetLocalRotation(st->localRotation());
  dt->SetLocalScale(st->localScale());
  map.objects[src] = dst;
  map.objects[st] = dt;
  for (const auto& c : src->components()) {
    if (c.get() == st) continue;
    const TypeInfo* info = c->typeInfo();
    if (!info || !info->create) {
      Debug::LogError(fmt::format("Instantiate: component on '{}' has no registered type and is not copied",
                                  src->name));
      continue;
    }
    std::unique_ptr<Component> copy = info->create();
    Component* raw = copy.get();
    WA::owner(raw) = dst;
    // Written straight to the flag: going through SetComponentEnabled is for components that may
    // need hooks.
    WA::enabledFlag(raw) = c->enabled();
    WA::comps(dst).push_back(std::move(copy));
    WA::componentsChanged(dst);
    map.objects[c.get()] = raw;
    map.pairs.push_back({c.get(), raw, info});
  }
  for (Transform* child : st->children()) {
    GameObject* k = World::NewDetached(child->gameObject()->name);
    WA::parent(k->transform()) = dt;
    WA::children(dt).push_back(k->transform());
    CloneInto(child->gameObject(), k, map);
  }
}
}  // namespace

GameObject* World::Clone(const GameObject* original) {
  if (!original) return nullptr;
  CloneMap map;
  GameObject* root = NewDetached(original->name);
  CloneInto(original, root, map);
  // Runs after the whole tree exists, so a field that refers to another object or component of the
  // original can be mapped to its copy, wherever it sits. The result is still detached; AttachTree
  // brings it to life.
  for (auto& p : map.pairs) p.info->CopyFields(p.dst, p.src, map);
  return root;
}

Component* World::CounterpartIn(const GameObject* copyRoot, const Component* original) {
  // The copy mirrors the original's object: same component order, unregistered ones skipped.
  const GameObject* og = original->gameObject();
  // Counts only the components that were copied. If the original has [Transform, X, B] and X has
  // no registered type, the copy has [Transform, B], so B is found at index 1. An original that
  // was itself skipped gives nullptr.
  size_t j = 0;
  for (const auto& c : og->components()) {
    if (c.get() != og->transform() && !(c->typeInfo() && c->typeInfo()->create)) continue;
    if (c.get() == original) return j < copyRoot->components().size() ? copyRoot->components()[j].get() : nullptr;
    ++j;
  }
  return nullptr;
}

void World::Reset() {
  auto& w = *Get().impl_;
  w.tearingDown = true;
  // Hooks run for all live trees before anything is freed, so OnDestroy can still reach other
  // objects. Detached trees get no hooks, but the loop further down frees them too.
  for (GameObject* root : LiveRoots())
    if (root->lifeToken()->alive) RunDestroyHooks(root);
  // Coroutine frames are destroyed by hand, while the components that own the routines still
  // exist.
  for (auto& r : w.routines) r->root.destroy();
  w.routines.clear();
  w.invokes.clear();
  // Free empties entries without shrinking the list, so the index stays valid. Each hit frees its
  // whole tree from the root, and the entries emptied that way are skipped later.
  for (size_t i = w.objects.size(); i-- > 0;) {
    if (!w.objects[i]) continue;
    Transform* t = w.objects[i]->transform();
    while (t->parent()) t = t->parent();
    Free(w, t->gameObject());
  }
  w.objects.clear();
  w.objectsDirty = false;
  w.components.clear();
  w.componentsDirty = false;
  for (auto& list : w.hookLists) list.clear();
  w.hooksDirty = false;
  w.startQueue.clear();
  w.startQueueDirty = false;
  w.inStartPass = false;
  w.destroyQueue.clear();
  w.delayed.clear();
  w.fixedAccumulator = 0;
  w.hasPendingScene = false;
  w.tearingDown = false;
  ++Get().systemsGeneration_;  // lookups while the old systems go find what is left
  Get().systems_.clear();
  for (auto& f : Factories()) Get().systems_.push_back(f());
  std::stable_sort(Get().systems_.begin(), Get().systems_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
  ++Get().systemsGeneration_;
  Time::deltaTime = Time::unscaledDeltaTime = Time::time = Time::unscaledTime = 0;
  Time::timeAsDouble = Time::unscaledTimeAsDouble = 0;
  Time::realtimeSinceStartup = 0;
  Time::realtimeSinceStartupAsDouble = 0;
  Time::timeSinceLevelLoad = 0;
  Time::levelLoadTime = 0;
  Time::fixedTime = 0;
  Time::timeScale = 1;
  Time::frameCount = 0;
  Application::isFocused = true;
  Application::quitRequested = false;
  SceneManager::ResetState();
}

// The world itself stays usable: as after any Reset(), a fresh set of systems is in place.
void World::Shutdown() { Reset(); }
