/*
 * Connects coroutine frames to the RoutineState that says what a routine waits for and which frame
 * to resume. Nested routines share their root's state, and control passes directly from parent to
 * child and back. An IEnumerator owns its frame until it is moved from or released.
 */
#include "engine/routines/Coroutine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace hw_routines {

void SetWait(RoutineState* s, WaitKind kind, double value) {
  s->wait = kind;
  s->frame = Time::frameCount;
  // The deadline is absolute: waiting 0.5 at game time 10 gives 10.5. NextFrame needs no deadline,
  // just the frame number.
  if (kind == WaitKind::Seconds) s->until = Time::timeAsDouble + value;
  if (kind == WaitKind::RealSeconds) s->until = Time::realtimeSinceStartupAsDouble + value;
}

void SetWaitUntil(RoutineState* s, std::function<bool()> pred) {
  s->wait = WaitKind::Until;
  s->frame = Time::frameCount;
  s->predicate = std::move(pred);
}

void SetWaitRoutine(RoutineState* s, uint64_t id) {
  s->wait = WaitKind::Routine;
  s->frame = Time::frameCount;
  s->awaitedRoutine = id;
}

void ReportException(RoutineState* s) {
  std::string what = "unknown exception";
  try {
    // Rethrows the exception being handled to read its message, so this must run inside a handler,
    // as unhandled_exception does; elsewhere it would terminate the program.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Debug::LogError("Exception in a routine: " + what);
  if (s) s->stopRequested = true;
}

}  // namespace hw_routines

std::coroutine_handle<> IEnumerator::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  // A nested routine hands control straight back to its parent; only a root, with no continuation,
  // marks the state finished.
  if (p.continuation) return p.continuation;
  if (p.state) p.state->finished = true;
  return std::noop_coroutine();
}

IEnumerator& IEnumerator::operator=(IEnumerator&& o) noexcept {
  // Without this check, self-assignment would destroy the frame it is meant to keep.
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

IEnumerator::~IEnumerator() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> IEnumerator::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  // Makes the child the frame to resume; the parent's next wait points it back.
  if (child.state) child.state->current = handle_;
  return handle_;
}

// An empty handle or an ended routine continues at once, without suspending.
bool Coroutine::await_ready() const noexcept { return id == 0 || !World::RoutineRunning(id); }

void Coroutine::await_suspend(IEnumerator::Handle h) const noexcept {
  auto* s = h.promise().state;
  s->current = h;
  hw_routines::SetWaitRoutine(s, id);
}
