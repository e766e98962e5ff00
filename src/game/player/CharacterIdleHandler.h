#pragma once
// Picks which idle clip plays next: the animator's "IdleIndex" is set at random among the
// available ones at creation and at the end of every idle clip.
#include <cstdint>

#include "engine/Engine.h"

template <class T>
class Reflector;
class Animator;

class CharacterIdleHandler : public Component {
 public:
  std::uint8_t maximumIdleAnims = 0;
  Ref<Animator> _animator;

  static void Reflect(Reflector<CharacterIdleHandler>& r);
  void Awake() override;

  void IdleComplete();
};
