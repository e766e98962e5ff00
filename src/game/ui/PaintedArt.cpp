/*
 * Rasterises a shape function into RGBA bytes; Paint wraps that work in a callback for the texture
 * to run later, moving the shape into it so that it outlives the call.
 */
#include "game/ui/PaintedArt.h"

#include <algorithm>
#include <utility>

#include "engine/render/Texture.h"

namespace UiPaint {

std::vector<std::uint8_t> PaintPixels(int w, int h, const Shade& shade) {
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 3; ++sx) {
          const Color c = shade((x + (sx + 0.5f) / 3) / w, (y + (sy + 0.5f) / 3) / h);
          // Colour is weighted by alpha, so that transparent samples do not darken an edge. With 3
          // of 9 samples opaque white, rgb stays 255 while alpha becomes 3 / 9, stored as 85.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      const size_t i = (static_cast<size_t>(y) * w + x) * 4;
      px[i] = byte(a > 0 ? r / a : 0);
      px[i + 1] = byte(a > 0 ? g / a : 0);
      px[i + 2] = byte(a > 0 ? b / a : 0);
      px[i + 3] = byte(a / 9);
    }
  return px;
}

void Paint(const char* name, int w, int h, Shade shade) {
  Texture* t = Texture::CreatePainted(name, w, h, [w, h, shade = std::move(shade)] { return PaintPixels(w, h, shade); });
  t->wrapMode = TextureWrapMode::Clamp;
}

}  // namespace UiPaint
