/*
 * Picks on each update whether the canvas scales by width (0) or height (1): for a 1080x1920
 * reference, a 1080x2400 screen has aspect 0.45 against 0.5625 and gets 0.
 */
#include "game/ui/CanvasFit.h"

#include "engine/data/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

void CanvasFit::Reflect(Reflector<CanvasFit>&) {}
HW_REGISTER_COMPONENT(CanvasFit)

void CanvasFit::Fit() {
  auto* canvas = canvas_.Get(gameObject());
  if (!canvas || Screen::width <= 0 || Screen::height <= 0) return;
  const Vector2 ref = canvas->referenceResolution;
  const float screenAspect = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
  canvas->matchWidthOrHeight = screenAspect < ref.x / ref.y ? 0.0f : 1.0f;
}
