/*
 * Runs the tint fades of UI graphics from one shared list. CrossFadeColor records the start, end
 * and duration and puts the graphic on the list; TickFades then advances the listed graphics that
 * an active canvas draws and drops those whose fade is over. A graphic without a running fade adds
 * no work per frame.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
// Graphics whose fade has not been seen to end; the rest have nothing to advance.
std::vector<Graphic*>& Fading() {
  static std::vector<Graphic*> list;
  return list;
}
}  // namespace

// The list holds raw pointers, so a graphic destroyed mid-fade must leave it before the next
// TickFades.
Graphic::~Graphic() { std::erase(Fading(), this); }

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
  // Starting at the current tint lets a new fade interrupt a running one without a jump.
  fadeFrom_ = tint_;
  fadeTo_ = target;
  fadeElapsed_ = 0;
  fadeUnscaled_ = ignoreTimeScale;
  if (duration <= 0) {
    // Zero makes isFading false; an entry left from an earlier fade goes at the next TickFades.
    fadeDuration_ = 0;
    tint_ = target;
  } else {
    fadeDuration_ = duration;
    auto& list = Fading();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  Color target = tint_;
  target.a = alpha;
  CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::TickFade(float deltaTime, float unscaledDeltaTime) {
  if (!isFading()) return;
  fadeElapsed_ += fadeUnscaled_ ? unscaledDeltaTime : deltaTime;
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / fadeDuration_);
}

void Graphic::TickFades(float deltaTime, float unscaledDeltaTime) {
  auto& list = Fading();
  for (Graphic* g : list) {
    // A hidden graphic keeps its entry and elapsed time, so its fade resumes where it stopped.
    if (!g->enabled() || !g->gameObject() || !g->gameObject()->activeInHierarchy()) continue;
    const Canvas* c = g->canvas();
    if (c && c->isActiveAndEnabled() && !c->destroyRequested()) g->TickFade(deltaTime, unscaledDeltaTime);
  }
  std::erase_if(list, [](const Graphic* g) { return !g->isFading(); });
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  return rt && RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, nullptr);
}
