/*
 * Builds a mipmap chain by halving the image repeatedly, each level averaged from the one before,
 * with the sides rounded down but kept at 1 or more.
 */
#include "platform/desktop/MipChain.h"

#include <algorithm>

namespace {

PixelImage Half(const PixelImage& src) {
  PixelImage dst;
  // A width of 5 gives 2 texels: the first covers columns 0 and 1, the second 2 to 4.
  dst.width = std::max(1, src.width / 2);
  dst.height = std::max(1, src.height / 2);
  dst.rgba.resize(static_cast<size_t>(dst.width) * dst.height * 4);
  for (int y = 0; y < dst.height; ++y) {
    // Source rows and columns this texel covers; the last one also takes an odd remainder.
    const int y0 = y * 2, y1 = y == dst.height - 1 ? src.height : std::min(src.height, y0 + 2);
    for (int x = 0; x < dst.width; ++x) {
      const int x0 = x * 2, x1 = x == dst.width - 1 ? src.width : std::min(src.width, x0 + 2);
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx) sum += src.At(sx, sy, c);
        const int n = (y1 - y0) * (x1 - x0);
        // Adding n / 2 rounds to nearest: a sum of 11 over 4 texels gives 3, not 2.
        dst.rgba[(static_cast<size_t>(y) * dst.width + x) * 4 + c] = static_cast<std::uint8_t>((sum + n / 2) / n);
      }
    }
  }
  return dst;
}

}  // namespace

std::vector<PixelImage> MipLevels(const PixelImage& image) {
  std::vector<PixelImage> levels;
  const PixelImage* prev = &image;
  while (prev->width > 1 || prev->height > 1) {
    levels.push_back(Half(*prev));
    // Taken again after each push_back, which may move the levels.
    prev = &levels.back();
  }
  return levels;
}
