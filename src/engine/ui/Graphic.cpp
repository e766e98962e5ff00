/*
 * Holds a graphic's colour fade and its rectangle hit test. CrossFadeColor records the two ends of
 * a fade, and TickFade then moves the tint between them frame by frame.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void Graphic::Reflect(Reflector<Graphic>& r) {
  r.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  Canvas* c = GetComponentInParent<Canvas>();
  return c ? c->rootCanvas() : nullptr;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
  if (!useAlpha) target.a = tint_.a;
  // Starting from the tint shown now lets a new fade interrupt a running one without a jump.
  fadeFrom_ = tint_;
  fadeTo_ = target;
  fadeElapsed_ = 0;
  fadeUnscaled_ = ignoreTimeScale;
  if (duration <= 0) {
    // A zero duration makes isFading false, which also stops any earlier fade.
    fadeDuration_ = 0;
    tint_ = target;
  } else {
    fadeDuration_ = duration;
  }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  Color target = tint_;
  target.a = alpha;
  CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::TickFade(float deltaTime, float unscaledDeltaTime) {
  // Past this check fadeDuration_ is above zero, so the division below is defined.
  if (!isFading()) return;
  fadeElapsed_ += fadeUnscaled_ ? unscaledDeltaTime : deltaTime;
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / fadeDuration_);
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  return rt && RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, nullptr);
}
