/*
 * Builds colour and alpha tweens for a material held by shared pointer, and ties each to that
 * material by its raw address and a weak pointer, so the tween itself adds no ownership.
 */
#include "engine/tween/MaterialTweens.h"

#include "engine/render/Material.h"

namespace {
template <class T>
Tweener<T> Tie(Tweener<T> t, const std::shared_ptr<Material>& m) {
  // An empty tweener has no core and passes through unchanged.
  if (t.core()) hw_tween::TieToOwner(*t.core(), m.get(), std::weak_ptr<const void>(m));
  return t;
}
}  // namespace

// The lambdas hold the material weakly: the tween must not keep a released material alive.
Tweener<Color> DOColor(const std::shared_ptr<Material>& m, Color to, float duration) {
  if (!m) return {};
  std::weak_ptr<Material> w = m;
  // Once the material is gone, the getter yields a default colour and the setter does nothing.
  return Tie(Tweens::To<Color>([w] { auto p = w.lock(); return p ? p->color : Color{}; },
                               [w](const Color& c) { if (auto p = w.lock()) p->color = c; }, to, duration),
             m);
}

Tweener<float> DOFade(const std::shared_ptr<Material>& m, float toAlpha, float duration) {
  if (!m) return {};
  std::weak_ptr<Material> w = m;
  return Tie(Tweens::ToAlpha([w] { auto p = w.lock(); return p ? p->color : Color{}; },
                             [w](const Color& c) { if (auto p = w.lock()) p->color = c; }, toAlpha, duration),
             m);
}
