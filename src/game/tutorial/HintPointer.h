#pragma once
// The pointer that draws attention to the hint button at level 3: while shown it bobs towards
// the button, and it is back at its place whenever it is shown again.
#include "engine/Engine.h"
#include "engine/tween/Tween.h"

template <class T>
class Reflector;

class HintPointer : public Component {
 public:
  static constexpr float kBobSeconds = 0.45f;
  float bob = 30;  // canvas units towards the button (down)

  static void Reflect(Reflector<HintPointer>& r);
  void OnEnable() override;
  void OnDisable() override;

 private:
  Tweener<float> bobbing_;
  Vector2 rest_;
  bool atRest_ = true;
};
