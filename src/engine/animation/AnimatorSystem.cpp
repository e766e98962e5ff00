/*
 * Keeps the list of animators and steps each one once in OnPostUpdate. Add ignores duplicates, and
 * Remove only nulls a slot, so both may be called while the pass is running; the pass compacts the
 * list when it ends.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace {
const bool registered =
    (World::RegisterSystemFactory([] { return std::make_unique<AnimatorSystem>(); }), true);
}

void AnimatorSystem::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
  auto it = std::find(animators_.begin(), animators_.end(), a);
  if (it != animators_.end()) *it = nullptr;
}

size_t AnimatorSystem::count() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::OnPostUpdate() {
  // Animators enabled during this pass start with the next frame.
  const size_t n = animators_.size();
  // Indexing rather than iterators: Advance can fire events that add animators, and push_back may
  // reallocate the vector.
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i];
    if (!a) continue;
    a->Advance(a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}
