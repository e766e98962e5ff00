/*
 * Both functions start a local rotation tween to the given z angle, with x and y at zero, and
 * return it so that a caller can chain a completion callback.
 */
#include "game/props/PropTilt.h"

#include "engine/tween/TransformTweens.h"

namespace PropTilt {

Tween StartUp(Transform* prop, float angle, float seconds) {
  return DOLocalRotate(prop, {0.0f, 0.0f, angle}, seconds).SetEase(Ease::InOutBack);
}

Tween Release(Transform* prop, float angle, float seconds) {
  return DOLocalRotate(prop, {0.0f, 0.0f, angle}, seconds).SetEase(Ease::InOutSine);
}

}  // namespace PropTilt
