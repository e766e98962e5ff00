#pragma once
// 32 named layers, loaded from content/config/layers.json at start. Masks are bit sets.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct LayerMask {
  int value = 0;
  LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  operator int() const { return value; }
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }

  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);      // "" when unnamed
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);
};

struct Layers {
  static constexpr int kCount = 32;
  // Built-in defaults: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
  static void ResetToDefaults();
  static void SetName(int layer, std::string name);
  static const std::vector<std::string>& Names();
};
