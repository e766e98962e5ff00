#include "game/rope/RopeTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace TQRope {

namespace {
constexpr int kWidth = 64;   // along the rope: one twist per texture repeat
constexpr int kHeight = 16;  // across the rope
constexpr int kStrands = 3;

Texture* Generate() {
  std::vector<std::uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 4);
  const float pi = 3.14159265f;
  for (int y = 0; y < kHeight; ++y) {
    const float v = (y + 0.5f) / kHeight;  // 0..1 across
    // Rounded cross-section: darker towards the edges.
    const float round = std::sin(v * pi);
    for (int x = 0; x < kWidth; ++x) {
      const float u = (x + 0.5f) / kWidth;
      // Diagonal strands; the phase inside a strand shades its ridge and its grooves.
      const float phase = std::fmod((u + v) * kStrands, 1.0f);
      const float ridge = 0.55f + 0.45f * std::sin(phase * pi);
      const float fibre = 0.93f + 0.07f * std::sin((u * 7.0f - v * 3.0f) * 2.0f * pi * 4.0f);
      const float shade = (0.35f + 0.65f * round) * ridge * fibre;
      std::uint8_t* p = &px[(static_cast<size_t>(y) * kWidth + x) * 4];
      p[0] = static_cast<std::uint8_t>(std::lround(std::min(1.0f, 0.78f * shade) * 255.0f));
      p[1] = static_cast<std::uint8_t>(std::lround(std::min(1.0f, 0.58f * shade) * 255.0f));
      p[2] = static_cast<std::uint8_t>(std::lround(std::min(1.0f, 0.34f * shade) * 255.0f));
      p[3] = 255;
    }
  }
  return Texture::Create(kRopeTextureName, kWidth, kHeight, std::move(px));
}

// Registered before any template is read, so loading a rope never finds a placeholder.
const bool kRegistered = (RopeTexture(), true);
}  // namespace

Texture* RopeTexture() {
  static Texture* texture = Generate();
  return texture;
}

}  // namespace TQRope
