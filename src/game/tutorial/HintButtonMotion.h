#pragma once
// The hint button's procedural animation: its animator keeps the states, this scales the button
// from its motion — nothing while "hint_hidden", popping up in "hint_show", shrinking away in
// "hint_hide", full size otherwise.
#include <string>

#include "engine/Engine.h"

template <class T>
class Reflector;
class Animator;

class HintButtonMotion : public Component {
 public:
  Ref<Animator> animator;

  // The scale for a motion at a normalised time (0..1 through its clip).
  static float ScaleOf(const std::string& motion, float normalizedTime);

  static void Reflect(Reflector<HintButtonMotion>& r);
  void Update() override;
};
