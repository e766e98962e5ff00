/*
 * Holds the registered tweens and advances the top-level ones by one frame's time. Tweens::To and
 * Tweens::Sequence reach Add through hw_tween::Register, OnPostUpdate moves the tweens with Goto,
 * and Compact drops those that were killed or taken into a sequence. Callbacks may add or kill
 * tweens during the pass, so it walks by index, and the kill functions leave erasing to its end
 * while updating_ is set.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace {
// The comma expression registers the factory as a side effect of initialising this constant.
const bool registered = (World::RegisterSystemFactory([] { return std::make_unique<TweenSystem>(); }), true);

TweenSystem* System() { return World::GetSystem<TweenSystem>(); }
const void* IdOf(const Object* o) { return static_cast<const void*>(o); }
}  // namespace

TweenSystem::~TweenSystem() {
  for (auto& t : tweens_) {
    // Handles share the cores and can outlive the system; marking them killed makes those handles
    // read inactive.
    t->KillQuietly();
    t->ClearCallbacks();
  }
}

void TweenSystem::Add(std::shared_ptr<hw_tween::Core> tween) {
  tween->createdFrame = Time::frameCount;
  tweens_.push_back(std::move(tween));
}

void TweenSystem::OnPostUpdate() {
  updating_ = true;
  // Tweens made during this pass (by callbacks) have this frame's number and wait a frame.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // The copied pointer keeps the tween alive and stays valid if a callback makes the vector
    // reallocate.
    std::shared_ptr<hw_tween::Core> t = tweens_[i];
    if (t->killed || t->parent || !t->playing || t->createdFrame >= Time::frameCount) continue;
    const double dt = t->unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    // A tween whose clock stands still is skipped, so its OnUpdate does not run either.
    if (dt <= 0) continue;
    t->Goto(t->elapsed + dt);
  }
  updating_ = false;
  Compact();
}

void TweenSystem::OnSceneUnload() {
  for (size_t i = 0; i < tweens_.size(); ++i) {
    auto t = tweens_[i];
    if (!t->killed && !t->parent && !t->HasAnyTarget()) t->KillQuietly();
  }
  if (!updating_) Compact();
}

void TweenSystem::Compact() {
  auto dead = [](const std::shared_ptr<hw_tween::Core>& t) {
    // A nested tween leaves the list with its callbacks intact, since its sequence still drives
    // it.
    if (t->killed && !t->parent) t->ClearCallbacks();  // breaks cycles through captured handles
    return t->killed || t->parent;
  };
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), dead), tweens_.end());
}

int TweenSystem::Kill(const void* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    auto t = tweens_[i];
    // Nested tweens are passed over, so a matching sequence adds 1 to the count however many of
    // its tweens move the target.
    if (t->killed || t->parent || !t->Touches(target)) continue;
    t->Kill(complete);
    ++n;
  }
  if (!updating_) Compact();
  return n;
}

int TweenSystem::KillAll(bool complete) {
  int n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    auto t = tweens_[i];
    if (t->killed || t->parent) continue;
    t->Kill(complete);
    ++n;
  }
  if (!updating_) Compact();
  return n;
}

bool TweenSystem::IsTweening(const void* target) const {
  for (const auto& t : tweens_)
    if (!t->killed && !t->parent && t->Touches(target)) return true;
  return false;
}

int TweenSystem::ActiveCount() const {
  int n = 0;
  for (const auto& t : tweens_)
    if (!t->killed && !t->parent) ++n;
  return n;
}

void hw_tween::Register(const std::shared_ptr<Core>& core) {
  // Without a system the core is not listed, and no frame advances it.
  if (auto* s = System()) s->Add(core);
}

int Tweens::Kill(const Object* target, bool complete) { return Kill(IdOf(target), complete); }
int Tweens::Kill(const void* target, bool complete) {
  auto* s = System();
  return s ? s->Kill(target, complete) : 0;
}
int Tweens::KillAll(bool complete) {
  auto* s = System();
  return s ? s->KillAll(complete) : 0;
}
bool Tweens::IsTweening(const Object* target) { return IsTweening(IdOf(target)); }
bool Tweens::IsTweening(const void* target) {
  auto* s = System();
  return s && s->IsTweening(target);
}
int Tweens::ActiveCount() {
  auto* s = System();
  return s ? s->ActiveCount() : 0;
}
