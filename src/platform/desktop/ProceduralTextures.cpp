/*
 * Computes small RGBA images texel by texel. The generators start from Blank, work out brightness
 * or alpha at texel centres, and store it with Put. The soft shapes stay white even where alpha is
 * 0, so filtering does not pull dark colour into their edges.
 */
#include "platform/desktop/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

namespace procedural {
namespace {

constexpr float kPi = 3.14159265f;

// Filled with 255, which is opaque white; White returns this unchanged.
PixelImage Blank(int w, int h) {
  PixelImage img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  return img;
}

// Channels are clamped to 0..1 and rounded, so 0.5 becomes 128. The position is not checked and
// must lie inside the image.
void Put(PixelImage& img, int x, int y, float r, float g, float b, float a) {
  auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  p[0] = to8(r);
  p[1] = to8(g);
  p[2] = to8(b);
  p[3] = to8(a);
}

// Cheap repeatable noise in 0..1.
float Hash(int x, int y) {
  // Unsigned arithmetic wraps on overflow by definition, so the result is the same on every run.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// The edges may be given in falling order: Smooth(1.0, 0.35, x) is 0 at x = 1 and reaches 1 at x =
// 0.35. They must differ, or the division is by zero.
float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

PixelImage RopeStrands(int width, int height) {
  PixelImage img = Blank(width, height);
  constexpr int kStrands = 3;
  constexpr float kSlope = 0.55f;  // how far a strand leans: u shift per unit of v
  const float base[3] = {0.80f, 0.64f, 0.42f};
  for (int y = 0; y < height; ++y) {
    const float v = (y + 0.5f) / height;
    const float across = std::sin(v * kPi);  // rounded edges
    for (int x = 0; x < width; ++x) {
      const float u = (x + 0.5f) / width;
      const float s = (u + v * kSlope) * kStrands;  // integer steps cross one strand
      // Which strand (0..2); whole repeats of u give the same strand, so the texture tiles.
      const int strand = ((static_cast<int>(std::floor(s)) % kStrands) + kStrands) % kStrands;
      const float p = s - std::floor(s);            // 0..1 across the strand
      const float ridge = std::pow(std::sin(p * kPi), 0.7f);
      // Dark at both borders of a strand, full from 12% to 88% of its width.
      const float groove = Smooth(0.0f, 0.12f, p) * Smooth(1.0f, 0.88f, p);
      // Fibres run along the strand: noise that changes across it but barely along it.
      const int fibreRow = static_cast<int>(p * 14.0f) + strand * 31;
      // Six noise cells per repeat: moving u by 1 moves the index by 6, which the modulo cancels,
      // so the fibres tile as well.
      const int along = ((static_cast<int>(std::floor((u - v * 0.2f) * 6.0f)) % 6) + 6) % 6;
      const float fibre = 0.9f + 0.1f * Hash(fibreRow, along);
      const float grain = 0.96f + 0.04f * Hash(x, y);
      const float tint = 1.0f + 0.05f * static_cast<float>(strand - 1);
      // The factors multiply to at most 1.05, from the tint. The brightest red is thus 0.80 * 1.05
      // * 1.15 = 0.966, and nothing is clipped.
      const float shade = (0.45f + 0.55f * ridge) * (0.35f + 0.65f * groove) * (0.7f + 0.3f * across) * fibre * grain * tint;
      Put(img, x, y, base[0] * shade * 1.15f, base[1] * shade * 1.15f, base[2] * shade * 1.15f, 1.0f);
    }
  }
  return img;
}

PixelImage SoftDot(int size) {
  PixelImage img = Blank(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      // Halfway out the smooth step gives 0.5, and the power lowers that to about 0.33, drawing
      // the glow towards the centre.
      const float a = std::pow(Smooth(1.0f, 0.0f, r), 1.6f);
      Put(img, x, y, 1, 1, 1, a);
    }
  return img;
}

PixelImage SoftStrip(int height) {
  // Four texels are enough in u because the image varies only in v.
  PixelImage img = Blank(4, height);
  for (int y = 0; y < height; ++y) {
    const float v = (y + 0.5f) / height * 2 - 1;
    const float a = Smooth(1.0f, 0.35f, std::abs(v));
    for (int x = 0; x < 4; ++x) Put(img, x, y, 1, 1, 1, a);
  }
  return img;
}

PixelImage RoundedPanel(int size) {
  PixelImage img = Blank(size, size);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance outside the inner square of the rounded box, in texels.
      const float px = std::abs(x + 0.5f - r), py = std::abs(y + 0.5f - r);
      // The radius is half the size, so the inner square has shrunk to a point and the shape is a
      // full disc.
      const float d = std::sqrt(px * px + py * py);
      // The rim fades over one texel: at size 32, texel (0, 16) lies 15.51 from the centre and
      // gets alpha 0.49.
      const float a = std::clamp(r - d, 0.0f, 1.0f);
      Put(img, x, y, 1, 1, 1, a);
    }
  return img;
}

PixelImage White() { return Blank(1, 1); }

}  // namespace procedural
