/*
 * Keeps one table of layer names, indexed by layer number, that Layers and LayerMask share. Names
 * become numbers by linear search, and masks are built by setting one bit for each name found.
 */
#include "engine/core/Layers.h"

namespace {
std::vector<std::string>& Table() {
  // Built on first use, so the table is ready even when another static initialiser asks for it.
  static std::vector<std::string> t = [] {
    std::vector<std::string> v(Layers::kCount);
    v[0] = "Default";
    v[1] = "TransparentFX";
    v[2] = "Ignore Raycast";
    v[4] = "Water";
    v[5] = "UI";
    return v;
  }();
  return t;
}
}  // namespace

void Layers::ResetToDefaults() {
  auto& t = Table();
  t.assign(kCount, "");
  t[0] = "Default";
  t[1] = "TransparentFX";
  t[2] = "Ignore Raycast";
  t[4] = "Water";
  t[5] = "UI";
}

void Layers::SetName(int layer, std::string name) {
  // A layer outside 0 to 31 is ignored.
  if (layer >= 0 && layer < kCount) Table()[layer] = std::move(name);
}

const std::vector<std::string>& Layers::Names() { return Table(); }

int LayerMask::NameToLayer(std::string_view name) {
  // Table() leaves some slots unnamed, slot 3 being the first, and an empty name would match
  // there.
  if (name.empty()) return -1;
  const auto& t = Table();
  for (int i = 0; i < Layers::kCount; ++i)
    if (t[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < Layers::kCount ? Table()[layer] : std::string();
}

// Unknown names add no bit. With the default table, "Water" (4) and "UI" (5) give 16 | 32 = 48.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int m = 0;
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) m |= 1 << l;
  return m;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  int m = 0;
  for (auto& n : names)
    if (int l = NameToLayer(n); l >= 0) m |= 1 << l;
  return m;
}
