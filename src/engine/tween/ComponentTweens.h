#pragma once
// Tweens of the usual component properties, for any component that has them: the colour and
// alpha of whatever has a public `color` (images, labels, sprites, world text) and the anchored
// position of a UI rectangle. Each is tied to its component.
#include <concepts>
#include <type_traits>

#include "engine/tween/Tween.h"

template <class C>
concept Colored = std::is_base_of_v<Object, C> && requires(C* c) { c->color = Color{}; };

template <class R>
concept Anchored = std::is_base_of_v<Object, R> && requires(R* r, Vector2 v) {
  { r->anchoredPosition() } -> std::convertible_to<Vector2>;
  r->SetAnchoredPosition(v);
};

template <Colored C>
Tweener<Color> DOColor(C* c, Color to, float duration) {
  if (!c) return {};
  return Tweens::To<Color>([c] { return c->color; }, [c](const Color& v) { c->color = v; }, to, duration)
      .SetTarget(c);
}

template <Colored C>
Tweener<float> DOFade(C* c, float toAlpha, float duration) {
  if (!c) return {};
  return Tweens::ToAlpha([c] { return c->color; }, [c](const Color& v) { c->color = v; }, toAlpha, duration)
      .SetTarget(c);
}

template <Anchored R>
Tweener<Vector2> DOAnchorPos(R* r, Vector2 to, float duration) {
  if (!r) return {};
  return Tweens::To<Vector2>([r] { return Vector2(r->anchoredPosition()); },
                             [r](const Vector2& v) { r->SetAnchoredPosition(v); }, to, duration)
      .SetTarget(r);
}

template <Anchored R>
Tweener<float> DOAnchorPosX(R* r, float to, float duration) {
  if (!r) return {};
  return Tweens::To<float>([r] { return Vector2(r->anchoredPosition()).x; },
                           [r](const float& x) { r->SetAnchoredPosition({x, Vector2(r->anchoredPosition()).y}); },
                           to, duration)
      .SetTarget(r);
}

template <Anchored R>
Tweener<float> DOAnchorPosY(R* r, float to, float duration) {
  if (!r) return {};
  return Tweens::To<float>([r] { return Vector2(r->anchoredPosition()).y; },
                           [r](const float& y) { r->SetAnchoredPosition({Vector2(r->anchoredPosition()).x, y}); },
                           to, duration)
      .SetTarget(r);
}
