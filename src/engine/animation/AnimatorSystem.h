#pragma once
// Advances the enabled animators on active objects once per frame, after Update and tweens.
#include <vector>

#include "engine/core/World.h"

class Animator;

class AnimatorSystem final : public EngineSystem {
 public:
  int order() const override { return 10; }
  void OnPostUpdate() override;
  void Add(Animator* a);
  void Remove(Animator* a);
  size_t count() const;

 private:
  std::vector<Animator*> animators_;  // removed entries are null until the next pass ends
};
