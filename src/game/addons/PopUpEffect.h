#pragma once
// A self-contained pop-in: the object's scale follows a curve from zero to the scale it had at
// its first frame. The curve value is clamped to 0..1, so an overshoot shows as a plateau at
// full size. The first frame also makes the component remove itself when done.
#include <functional>

#include "engine/Engine.h"
#include "engine/math/AnimationCurve.h"

namespace AddOns {

class PopUpEffect : public Component {
 public:
  AnimationCurve _scaleCurve{Keyframe(0, 0, 0, 2), Keyframe(0.7f, 1.1f, 0.4f, 0.4f), Keyframe(1, 1, -1.5f, 0)};
  Vector3 _originalScale;
  Vector3 _maxScale;
  bool _poppingUp = false;
  bool _destroyOnComplete = false;
  float _startTime = 0;
  float _bounceTime = 0;
  std::function<void()> _onPopUpComplete;

  static void Reflect(Reflector<PopUpEffect>& r);
  void Start() override;
  void Update() override;

  void PopUp(float duration, const AnimationCurve& animationCurve, std::function<void()> onPopUpComplete,
             bool destroyOnComplete);
  void PopUp(float duration, std::function<void()> onPopUpComplete, bool destroyOnComplete);
  void PopUp(float duration, const AnimationCurve& animationCurve, bool destroyOnComplete);
  void PopUp(float duration, bool destroyOnComplete);
  void PopUp();
};

}  // namespace AddOns
