#pragma once
// Colour over a 0..1 parameter from colour keys and (optional) alpha keys.
#include <vector>

#include "engine/data/EnumTraits.h"
#include "engine/math/Color.h"

template <class T>
class Reflector;

// Fixed: no blending; a key's colour covers the stretch from the previous key up to its time.
enum class GradientMode { Blend = 0, Fixed = 1 };
HW_ENUM_NAMES(GradientMode, {"Blend", 0}, {"Fixed", 1})

struct GradientColorKey {
  Color color = Color::white;
  float time = 0;
  static void Reflect(Reflector<GradientColorKey>& r);
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  static void Reflect(Reflector<GradientAlphaKey>& r);
};

struct Gradient {
  std::vector<GradientColorKey> colorKeys;  // sorted by time on use
  std::vector<GradientAlphaKey> alphaKeys;  // empty: alpha comes from the colour keys
  GradientMode mode = GradientMode::Blend;

  static void Reflect(Reflector<Gradient>& r);
  // White without keys; clamped to the first and last key outside them.
  Color Evaluate(float t) const;
};
