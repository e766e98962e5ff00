/*
 * Turns an elapsed time into a position, a loop count and callbacks. Goto does this in order: it
 * checks the delay and the targets, runs Startup once, works out the loop and the time within it,
 * closes each loop passed, and then finishes. Values go out through ApplyLoop to the virtual
 * ApplyAt. Setters and callbacks may kill the tween midway, which is why `killed` is tested again
 * after them.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"

namespace hw_tween {

double Core::FullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  // The delay counts once, not per loop: delay 1, duration 2 and 3 loops give 7.
  return delay + duration * loops;
}

bool Core::TargetAlive() const {
  switch (life) {
    case Life::Object: return targetObject.get() != nullptr;
    case Life::Owner: return !targetOwner.expired();
    case Life::None: break;
  }
  return true;
}

Core* Core::Root() {
  Core* c = this;
  while (c->parent) c = c->parent;
  return c;
}

float Core::Progress(double position) const {
  if (duration <= 0) return 1.0f;
  const float t = static_cast<float>(position / duration);
  return curve ? curve->Evaluate(t) : EaseValue(ease, t);
}

void Core::ApplyLoop(int loop, double local) {
  // Odd loops run backwards: with duration 2, loop 1 at 0.5 is placed at 1.5.
  const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
  ApplyAt(backwards ? duration - local : local);
}

void Core::Goto(double e) {
  if (killed) return;
  elapsed = e;
  if (e < delay) {
    if (started) {  // a parent moved us back before our start
      ApplyLoop(0, 0);
      completedLoops = 0;
      completed = false;
    }
    return;
  }
  if (AnyTargetDead()) {
    // A dead target ends the whole enclosing sequence, without OnKill.
    Root()->KillQuietly();
    return;
  }
  if (!started) {
    started = true;
    Startup();
    if (killed) return;
  }

  const double p = e - delay;
  const double d = duration;
  int loopsDone;
  double local;
  bool finished;
  if (d <= 0) {
    finished = true;
    // With no length there is nothing to divide by, so even an endless tween finishes after one
    // loop.
    loopsDone = loops < 0 ? 1 : loops;
    local = d;
  } else if (loops >= 0 && (e >= FullDuration() || p >= d * loops)) {
    // Testing e as well as p matters because e - delay can round to just under d * loops.
    finished = true;
    loopsDone = loops;
    local = d;
  } else {
    finished = false;
    // With d = 2 and p = 5, two loops are done and local is 1.
    const double whole = std::floor(p / d);
    // Clamped before the cast, as converting an out-of-range double to int is undefined.
    loopsDone = whole > std::numeric_limits<int>::max() - 1 ? std::numeric_limits<int>::max() - 1
                                                             : static_cast<int>(whole);
    local = p - whole * d;
  }

  if (loopsDone < completedLoops) {  // moved backwards inside a parent
    completedLoops = loopsDone;
    completed = false;
  }
  while (completedLoops < loopsDone) {
    // A long frame that passes several loops gives each its end value and its OnStepComplete.
    ApplyLoop(completedLoops, d);  // the end of the loop being left
    if (killed) return;
    ++completedLoops;
    Call(onStepComplete);
    if (killed) return;
    const bool another = completedLoops < loopsDone || !finished;
    if (another && loopType == LoopType::Restart) OnLoopRestart();
    if (killed) return;
  }
  if (!finished) {
    ApplyLoop(loopsDone, local);
    if (killed) return;
  }
  Call(onUpdate);
  // A nested tween is not killed on finishing, so `completed` keeps OnComplete from running again.
  if (killed || !finished || completed) return;
  completed = true;
  Call(onComplete);
  if (!parent && !killed) {
    MarkKilled();
    Call(onKill);
  }
}

void Core::Rewind() {
  if (started) ApplyLoop(0, 0);
  elapsed = 0;
  completedLoops = 0;
  completed = false;
}

void Core::Kill(bool complete) {
  if (killed) return;
  if (complete && loops >= 0) Goto(FullDuration());
  if (killed) return;  // completing ended it (and ran OnKill)
  MarkKilled();
  Call(onKill);
}

void Core::ClearCallbacks() {
  onComplete = nullptr;
  onStepComplete = nullptr;
  onUpdate = nullptr;
  onKill = nullptr;
}

void TieToObject(Core& core, const Object* target) {
  if (!target) {
    core.life = Core::Life::None;
    core.targetId = nullptr;
    core.targetObject = nullptr;
    return;
  }
  core.life = Core::Life::Object;
  core.targetId = static_cast<const void*>(target);
  core.targetObject = const_cast<Object*>(target);
  core.targetOwner.reset();
}

void TieToOwner(Core& core, const void* id, std::weak_ptr<const void> owner) {
  core.life = Core::Life::Owner;
  core.targetId = id;
  core.targetObject = nullptr;
  core.targetOwner = std::move(owner);
}

bool Retimable(const Core& core, const char* what) {
  if (!core.parent) return true;
  Debug::LogWarning(fmt::format("Tween.{}: ignored on a tween inside a sequence", what));
  return false;
}

void Call(const std::function<void()>& fn) {
  if (!fn) return;
  auto copy = fn;  // the callback may replace itself
  copy();
}

}  // namespace hw_tween
