#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning IEnumerator:
//
//   IEnumerator Fade() { co_await WaitForSeconds(0.5f); ... co_await Other(); }
//   StartCoroutine(Fade());
//
// It runs at once up to its first co_await, then is resumed by the world after Update. Nested
// routines run inline (co_await Other()). Never write a routine as a capturing lambda: the
// captures die before the routine resumes.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

class Component;

namespace hw_routines {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, Routine };

struct RoutineState {
  uint64_t id = 0;
  Component* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> current;  // innermost suspended frame
  WaitKind wait = WaitKind::None;
  double until = 0;        // game or real time
  int64_t frame = 0;       // frame in which the wait began; resume only in a later frame
  std::function<bool()> predicate;
  uint64_t awaitedRoutine = 0;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

void SetWait(RoutineState* s, WaitKind kind, double value);
void SetWaitUntil(RoutineState* s, std::function<bool()> pred);
void SetWaitRoutine(RoutineState* s, uint64_t id);
void ReportException(RoutineState* s);

}  // namespace hw_routines

class IEnumerator {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    hw_routines::RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    IEnumerator get_return_object() { return IEnumerator(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { hw_routines::ReportException(state); }
  };

  IEnumerator() = default;
  explicit IEnumerator(Handle h) : handle_(h) {}
  IEnumerator(IEnumerator&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  IEnumerator& operator=(IEnumerator&& o) noexcept;
  IEnumerator(const IEnumerator&) = delete;
  ~IEnumerator();

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting another routine runs it inline until it completes.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Handle to a started routine, for StopCoroutine and for awaiting it from another routine.
struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Coroutine&) const = default;
  bool await_ready() const noexcept;
  void await_suspend(IEnumerator::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

namespace hw_routines {
struct WaitAwaiter {
  WaitKind kind;
  double value;
  bool await_ready() const noexcept { return false; }
  void await_suspend(IEnumerator::Handle h) const noexcept {
    h.promise().state->current = h;
    SetWait(h.promise().state, kind, value);
  }
  void await_resume() const noexcept {}
};
}  // namespace hw_routines

// Resumes after `seconds` of scaled game time (never while the time scale is 0).
inline hw_routines::WaitAwaiter WaitForSeconds(float seconds) {
  return {hw_routines::WaitKind::Seconds, seconds};
}
// Resumes after `seconds` of unscaled time.
inline hw_routines::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {hw_routines::WaitKind::RealSeconds, seconds};
}
// Resumes in the next frame (the engine's `yield return null`).
inline hw_routines::WaitAwaiter NextFrame() { return {hw_routines::WaitKind::NextFrame, 0}; }

struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(IEnumerator::Handle h) noexcept {
    h.promise().state->current = h;
    hw_routines::SetWaitUntil(h.promise().state, std::move(predicate));
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(IEnumerator::Handle h) noexcept {
    auto p = std::move(predicate);
    h.promise().state->current = h;
    hw_routines::SetWaitUntil(h.promise().state, [p] { return !p(); });
  }
  void await_resume() const noexcept {}
};
