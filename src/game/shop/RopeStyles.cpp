/*
 * Paints rope textures in memory and registers them by name, with style 0 taken from the braid.
 * Each generated style mixes two colours by a pattern weight, then multiplies the result by
 * shading that makes the flat strip look round. Registration runs once, from the static
 * initialiser here or from an earlier lookup.
 */
#include "game/shop/RopeStyles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "game/rope/RopeTexture.h"

namespace ShopArt {

namespace {
constexpr int kWidth = 64;
constexpr int kHeight = 16;
constexpr float kPi = 3.14159265f;

enum class Pattern { Twist, Stripes, Dots, Zigzag };

struct Style {
  Color a, b;  // main and accent colour
  Pattern pattern;
};

// Style 0 is the braid texture itself; these are styles 1..7.
const Style kStyles[kRopeStyleCount - 1] = {
    {Color(0.85f, 0.18f, 0.16f, 1), Color(0.98f, 0.92f, 0.85f, 1), Pattern::Stripes},  // candy cane
    {Color(0.20f, 0.55f, 0.95f, 1), Color(0.10f, 0.25f, 0.60f, 1), Pattern::Twist},    // sailor blue
    {Color(0.25f, 0.75f, 0.30f, 1), Color(0.90f, 0.85f, 0.20f, 1), Pattern::Dots},     // jungle vine
    {Color(0.55f, 0.55f, 0.58f, 1), Color(0.85f, 0.86f, 0.90f, 1), Pattern::Zigzag},   // steel cable
    {Color(0.95f, 0.55f, 0.10f, 1), Color(0.30f, 0.12f, 0.05f, 1), Pattern::Stripes},  // tiger
    {Color(0.60f, 0.25f, 0.80f, 1), Color(0.95f, 0.60f, 0.90f, 1), Pattern::Zigzag},   // royal
    {Color(0.95f, 0.80f, 0.20f, 1), Color(1.00f, 0.98f, 0.75f, 1), Pattern::Twist},    // gold
};

// Clamping first keeps the rounded value within 0..255, so the cast cannot wrap.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// 0 = main colour, 1 = accent, at texel (u along, v across), both 0..1.
float AccentWeight(Pattern p, float u, float v) {
  switch (p) {
    // Three diagonal bands per tile: u = 0.5, v = 0.25 gives 2.25, whose fraction 0.25 is below
    // 0.35, so accent. The whole-number factor on u makes the pattern meet itself where the
    // texture repeats.
    case Pattern::Twist: return std::fmod((u + v) * 3.0f, 1.0f) < 0.35f ? 1.0f : 0.0f;
    case Pattern::Stripes: return std::fmod(u * 4.0f + v * 0.5f, 1.0f) < 0.5f ? 1.0f : 0.0f;
    case Pattern::Dots: {
      // Four dots along u. dv counts half, so a dot reaches about 0.35 across but 0.24 of its cell
      // along.
      const float du = std::fmod(u * 4.0f, 1.0f) - 0.5f, dv = v - 0.5f;
      return du * du + dv * dv * 0.5f < 0.06f ? 1.0f : 0.0f;
    }
    case Pattern::Zigzag: {
      // A triangle wave running from 1 down to 0 and back four times along u; at u = 0.0625 it is
      // |0.5 - 1| = 0.5.
      const float z = std::fabs(std::fmod(u * 8.0f, 2.0f) - 1.0f);
      return std::fabs(v - z) < 0.18f ? 1.0f : 0.0f;
    }
  }
  return 0.0f;
}

Texture* Generate(int index) {
  // The table leaves out style 0, so index must be 1 to 7.
  const Style& s = kStyles[index - 1];
  std::vector<std::uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    const float v = (y + 0.5f) / kHeight;
    const float round = 0.4f + 0.6f * std::sin(v * kPi);  // darker towards the edges
    for (int x = 0; x < kWidth; ++x) {
      const float u = (x + 0.5f) / kWidth;
      const float w = AccentWeight(s.pattern, u, v);
      const float ridge = 0.85f + 0.15f * std::sin(std::fmod((u + v) * 3.0f, 1.0f) * kPi);
      const float shade = round * ridge;
      // Four bytes per texel, row by row: x = 2, y = 1 starts at (64 + 2) * 4 = 264.
      std::uint8_t* p = &px[(static_cast<size_t>(y) * kWidth + x) * 4];
      p[0] = Byte((s.a.r + (s.b.r - s.a.r) * w) * shade);
      p[1] = Byte((s.a.g + (s.b.g - s.a.g) * w) * shade);
      p[2] = Byte((s.a.b + (s.b.b - s.a.b) * w) * shade);
      p[3] = 255;
    }
  }
  return Texture::Create(RopeStyleName(index), kWidth, kHeight, std::move(px));
}

// Registered before any scene is read, so the catalogue never names a placeholder.
const bool kRegistered = (RegisterRopeStyles(), true);
}  // namespace

std::string RopeStyleName(int index) { return "rope_style_" + std::to_string(index); }

void RegisterRopeStyles() {
  static const bool done = [] {
    // Style 0 under its catalogue name too, sharing the braid's pixels.
    Texture* braid = TQRope::RopeTexture();
    Texture::Create(RopeStyleName(0), braid->width, braid->height, braid->pixels);
    for (int i = 1; i < kRopeStyleCount; ++i) Generate(i);
    return true;
  }();
  (void)done;
}

Texture* RopeStyle(int index) {
  // A lookup made during static initialisation may come before kRegistered is set, so registration
  // is ensured here too.
  RegisterRopeStyles();
  if (index < 0 || index >= kRopeStyleCount) return nullptr;
  return Texture::Get(RopeStyleName(index));
}

}  // namespace ShopArt
