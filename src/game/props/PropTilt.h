#pragma once
// The tilt of a platform or lever about its local forward (z) axis: a start-up tilt that
// overshoots at both ends, and the smooth release tilt.
#include "engine/tween/Tween.h"

class Transform;

namespace PropTilt {

Tween StartUp(Transform* prop, float angle, float seconds);
Tween Release(Transform* prop, float angle, float seconds);

}  // namespace PropTilt
