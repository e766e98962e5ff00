// The frame: its phases in order, the routines and the delayed calls that run inside it.
#include <algorithm>
#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/WorldImpl.h"

using hw_routines::RoutineState;
using hw_routines::WaitKind;

// ---------------------------------------------------------------- routines

Coroutine World::StartRoutine(Component* owner, IEnumerator routine) {
  // An invalid routine gives back an empty handle silently, while a missing or inactive owner is
  // logged as an error.
  if (!routine.valid()) return {};
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    Debug::LogError(fmt::format("Coroutine couldn't be started because the the game object '{}' is inactive!",
                                owner && owner->gameObject() ? owner->gameObject()->name : "?"));
    return {};
  }
  auto& w = *Get().impl_;
  auto state = std::make_unique<RoutineState>();
  RoutineState* s = state.get();
  s->id = ++w.nextRoutineId;
  s->owner = owner;
  // From here the frame is freed through root, so whatever removes the list entry must also
  // destroy root.
  auto h = routine.release();
  h.promise().state = s;
  s->root = h;
  s->current = h;
  s->frame = Time::frameCount;
  // Listed before the first resume, so the body can already be found or stopped while it runs up
  // to its first suspension.
  w.routines.push_back(std::move(state));
  // While running is set, StopWhere only flags this routine, because destroying a coroutine that
  // is executing is undefined behaviour.
  s->running = true;
  h.resume();
  s->running = false;
  Coroutine handle{s->id};
  // A routine that ended or was stopped in its first stretch is dropped at once, except during the
  // routine pass, whose own sweep removes it. The handle already holds the id and does not need
  // the state.
  if ((s->finished || s->stopRequested) && !w.inRoutinePass) {
    auto it = std::find_if(w.routines.begin(), w.routines.end(), [s](auto& p) { return p.get() == s; });
    if (it != w.routines.end()) {
      s->root.destroy();
      w.routines.erase(it);
    }
  }
  return handle;
}

namespace {
void StopWhere(const std::function<bool(RoutineState&)>& pred) {
  auto& w = WA::impl();
  for (size_t i = 0; i < w.routines.size();) {
    RoutineState& s = *w.routines[i];
    if (!pred(s)) {
      ++i;
      continue;
    }
    if (s.running || w.inRoutinePass) {  // ends at its next suspension / after the pass
      s.stopRequested = true;
      ++i;
      continue;
    }
    // Copied out first, because the erase frees the state that holds the handle.
    auto root = s.root;
    w.routines.erase(w.routines.begin() + i);
    root.destroy();
  }
}
}  // namespace

void World::StopRoutine(Component* owner, Coroutine c) {
  StopWhere([&](RoutineState& s) { return s.owner == owner && s.id == c.id; });
}
void World::StopRoutines(Component* owner) {
  if (Get().impl_->routines.empty()) return;
  StopWhere([&](RoutineState& s) { return s.owner == owner; });
}
// An id that is no longer listed counts as not running, which is what releases a routine waiting
// on one that was stopped.
bool World::RoutineRunning(uint64_t id) {
  for (auto& s : Get().impl_->routines)
    if (s->id == id && !s->finished && !s->stopRequested) return true;
  return false;
}
size_t World::RoutineCount() { return Get().impl_->routines.size(); }

static bool Ready(const RoutineState& s) {
  // Both StartRoutine and RunRoutines store the current frame count, so a routine is not resumed
  // in the frame it started in, nor twice in one frame.
  if (Time::frameCount <= s.frame) return false;
  switch (s.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Seconds:
      // The small margin absorbs rounding in summed frame times: a wait until 0.3 is met at
      // 0.29999999999.
      return Time::timeAsDouble + 1e-9 >= s.until;
    case WaitKind::RealSeconds:
      return Time::realtimeSinceStartupAsDouble + 1e-9 >= s.until;
    case WaitKind::Until:
      return s.predicate && s.predicate();
    case WaitKind::Routine:
      // The answer depends on list order: if the awaited routine finishes earlier in the same
      // pass, the waiter goes on in this frame, otherwise in the next.
      return !World::RoutineRunning(s.awaitedRoutine);
  }
  return true;
}

void World::RunRoutines() {
  auto& w = *Get().impl_;
  // Routines started during this pass begin waiting in this frame, so they are not resumed.
  w.inRoutinePass = true;
  // A resumed body may start routines and reallocate the vector, so the walk uses an index; the
  // states live on the heap, so s stays valid.
  for (size_t i = 0; i < w.routines.size(); ++i) {
    RoutineState* s = w.routines[i].get();
    if (s->finished || s->stopRequested || !Ready(*s)) continue;
    // Cleared before the resume, so that a wait set by the body at its next suspension is not
    // overwritten.
    s->wait = WaitKind::None;
    s->predicate = nullptr;
    s->frame = Time::frameCount;
    s->running = true;
    s->current.resume();
    s->running = false;
  }
  w.inRoutinePass = false;
  for (size_t i = 0; i < w.routines.size();) {
    RoutineState* s = w.routines[i].get();
    if (s->finished || s->stopRequested) {
      auto root = s->root;
      w.routines.erase(w.routines.begin() + i);
      root.destroy();
    } else {
      ++i;
    }
  }
  // Delayed calls.
  for (size_t i = 0; i < w.invokes.size(); ++i) {
    InvokeEntry& e = w.invokes[i];
    if (e.cancelled || !e.token->alive || Time::timeAsDouble + 1e-9 < e.at) continue;
    std::function<void()> fn = e.fn;
    if (e.repeat > 0) {
      // Counted from the due time, not from now, so lateness does not add up: due at 1.0 with
      // repeat 0.5 and run at 1.02, the next call is due at 1.5. An entry runs at most once per
      // walk.
      e.at += e.repeat;
    } else {
      // Marked before the call, so HasInvoke no longer reports a one-shot call while it runs.
      e.cancelled = true;
    }
    fn();  // may add invokes: `e` may dangle after this
  }
  std::erase_if(w.invokes, [](const InvokeEntry& e) { return e.cancelled || !e.token->alive; });
}

void World::AddInvoke(Component* owner, std::string name, std::function<void()> fn, float delay,
                      float repeat) {
  auto& w = *Get().impl_;
  // A negative delay counts as zero. The token lets the walk skip and remove the entry once the
  // owner is dead, without touching the owner pointer.
  w.invokes.push_back({owner, owner->lifeToken(), std::move(name), std::move(fn),
                       Time::timeAsDouble + std::max(0.0f, delay), repeat});
}

void World::CancelInvokes(const Component* owner, const std::string* name) {
  // Only flags the entries, since a delayed call may cancel others while RunRoutines walks the
  // list; that walk's final sweep erases them. A null name matches every entry of the owner.
  for (auto& e : Get().impl_->invokes)
    if (e.owner == owner && (!name || e.name == *name)) e.cancelled = true;
}

bool World::HasInvoke(const Component* owner, const std::string* name) {
  for (auto& e : Get().impl_->invokes)
    if (!e.cancelled && e.owner == owner && e.token->alive && (!name || e.name == *name)) return true;
  return false;
}

// ---------------------------------------------------------------- frame

void World::RunStarts() {
  auto& w = *Get().impl_;
  if (w.inStartPass) return;  // a Start that runs a frame: the outer pass carries on
  // Components queued during the pass join it where their serial puts them, as a walk over
  // every component in creation order would meet them.
  w.inStartPass = true;
  // The size is read again at each step because a Start may queue more components.
  for (w.startWalk = 0; w.startWalk < w.startQueue.size(); ++w.startWalk) {
    Component* c = w.startQueue[w.startWalk].c;
    if (!c) continue;
    w.startQueueDirty = true;  // started or not ready: either way it leaves the queue
    if (!ReadyToStart(c)) continue;
    // Set before the call, so a Start that leads back here cannot start the same component twice.
    WA::started(c) = true;
    c->Start();
  }
  w.inStartPass = false;
  w.CompactStartQueue();
}

namespace {
// Components added while the list is walked are appended and seen in the same walk.
template <class F>
void RunHook(World::Impl& w, FrameHook hook, F&& call) {
  const auto& list = w.hookLists[hook];
  const uint8_t bit = static_cast<uint8_t>(1u << hook);
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    // Checked just before each call, since an earlier component's hook may have disabled,
    // deactivated or destroyed this one.
    if (c && (WA::frameHooks(c) & bit) && WA::started(c) && c->enabled() && c->gameObject()->activeInHierarchy())
      call(c);
  }
}
}  // namespace

void World::RunFixedSteps() {
  auto& w = *Get().impl_;
  // deltaTime is already scaled, so a time scale of zero adds nothing here.
  w.fixedAccumulator += Time::deltaTime;
  const float dt = Time::fixedDeltaTime;
  const float frameDelta = Time::deltaTime;
  int steps = 0;
  // With a frame of 0.05 and a step of 0.02, two steps run and about 0.01 is carried over to the
  // next frame.
  while (w.fixedAccumulator + 1e-9 >= dt) {
    if (steps == Time::maxStepsPerFrame) {  // too far behind: drop the rest
      w.fixedAccumulator = 0;
      break;
    }
    ++steps;
    w.fixedAccumulator -= dt;
    Time::inFixedTimeStep = true;
    // Code run inside a step reads the step length as deltaTime; the frame's own value is put back
    // after the loop.
    Time::deltaTime = dt;
    Time::fixedTime += dt;
    RunHook(w, kFixedUpdateHook, [](Component* c) { c->FixedUpdate(); });
    for (auto& s : Get().systems_) s->OnFixedStep(dt);
    Time::inFixedTimeStep = false;
  }
  Time::deltaTime = frameDelta;
}

void World::RunUpdate() { RunHook(*Get().impl_, kUpdateHook, [](Component* c) { c->Update(); }); }

void World::RunLateUpdate() { RunHook(*Get().impl_, kLateUpdateHook, [](Component* c) { c->LateUpdate(); }); }

void World::Frame(double unscaledDeltaTime) {
  // Capped, so that one long stall does not become one huge step of game time.
  double dt = std::min<double>(unscaledDeltaTime, Time::maximumDeltaTime);
  // Raised before any phase runs, because Ready compares it with the frame stored in each routine.
  Time::frameCount++;
  Time::unscaledDeltaTime = static_cast<float>(dt);
  Time::unscaledTimeAsDouble += dt;
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  Time::deltaTime = static_cast<float>(dt * Time::timeScale);
  Time::timeAsDouble += dt * Time::timeScale;
  Time::time = static_cast<float>(Time::timeAsDouble);
  if (Time::realtimeFromClock) {
    static const auto start = std::chrono::steady_clock::now();
    Time::realtimeSinceStartupAsDouble =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  } else {
    Time::realtimeSinceStartupAsDouble += dt;
  }
  Time::realtimeSinceStartup = static_cast<float>(Time::realtimeSinceStartupAsDouble);
  Time::timeSinceLevelLoad = static_cast<float>(Time::timeAsDouble - Time::levelLoadTime);

  auto& systems = Get().systems_;
  for (auto& s : systems) s->OnFrameStart();
  RunStarts();
  RunFixedSteps();
  // Runs again so that components queued during the fixed steps get their Start before this
  // frame's Update.
  RunStarts();
  RunUpdate();
  RunRoutines();
  for (auto& s : systems) s->OnPostUpdate();
  RunLateUpdate();
  for (auto& s : systems) s->OnRender();
  EndOfFrame();
}

void World::SetApplicationPaused(bool paused) {
  Application::isFocused = !paused;
  for (auto& s : Get().systems_) s->OnApplicationPause(paused);
  // A copy is walked because a handler may add or destroy components; each Ref is read only when
  // its turn comes, then tested for null.
  std::vector<Ref<Component>> all(AllComponents().begin(), AllComponents().end());
  for (Component* c : all)
    if (c && c->gameObject()->activeInHierarchy()) c->OnApplicationPause(paused);
  Application::pauseChanged().Invoke(paused);
}

void World::Quit() {
  std::vector<Ref<Component>> all(AllComponents().begin(), AllComponents().end());
  for (Component* c : all)
    if (c && c->gameObject()->activeInHierarchy()) c->OnApplicationQuit();
  Application::quitting().Invoke();
}

