/*
 * Evaluates colour and alpha as two independent key tracks that share one mode and one sampling
 * routine. Evaluate starts from white, replaces it from the colour keys, then overwrites alpha if
 * alpha keys exist.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

#include "engine/data/Reflect.h"

void GradientColorKey::Reflect(Reflector<GradientColorKey>& r) {
  r.Field("color", &GradientColorKey::color).Field("time", &GradientColorKey::time);
}
void GradientAlphaKey::Reflect(Reflector<GradientAlphaKey>& r) {
  r.Field("alpha", &GradientAlphaKey::alpha).Field("time", &GradientAlphaKey::time);
}
void Gradient::Reflect(Reflector<Gradient>& r) {
  r.Field("colorKeys", &Gradient::colorKeys).Field("alphaKeys", &Gradient::alphaKeys).Field("mode", &Gradient::mode);
}

namespace {
// Interpolates `value(key)` over keys sorted by time.
template <class K, class V, class Get>
V Sample(const std::vector<K>& given, float t, GradientMode mode, Get value) {
  auto byTime = [](const K& a, const K& b) { return a.time < b.time; };
  std::vector<K> sorted;
  // Sorted input is read in place; the copy is made just for unsorted keys, leaving the gradient
  // unchanged. The stable sort keeps keys with equal times in their given order.
  if (!std::is_sorted(given.begin(), given.end(), byTime)) {
    sorted = given;
    std::stable_sort(sorted.begin(), sorted.end(), byTime);
  }
  const std::vector<K>& keys = sorted.empty() ? given : sorted;
  // Needs at least one key, which Evaluate checks before calling.
  if (t <= keys.front().time) return value(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    if (mode == GradientMode::Fixed) return value(keys[i]);
    const float span = keys[i].time - keys[i - 1].time;
    // With keys at 0.2 and 0.6, t = 0.3 gives k = 0.1 / 0.4 = 0.25.
    const float k = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
    return value(keys[i - 1]) + (value(keys[i]) - value(keys[i - 1])) * k;
  }
  return value(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  Color c = Color::white;
  if (!colorKeys.empty()) c = Sample<GradientColorKey, Color>(colorKeys, t, mode, [](const GradientColorKey& k) { return k.color; });
  // Must follow the colour step, which also sets alpha.
  if (!alphaKeys.empty())
    c.a = Sample<GradientAlphaKey, float>(alphaKeys, t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}
