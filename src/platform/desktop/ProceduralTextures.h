#pragma once
// Art the renderer makes itself when data names none: a twisted rope, a soft particle dot, a
// feathered strip for trails and a rounded panel for the toast. RGBA8, rows bottom-up like
// Texture::pixels; u runs along x, v along y.
#include <cstddef>
#include <cstdint>
#include <vector>

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // Channel 0..3 of texel (x, y); y = 0 is the bottom row.
  int At(int x, int y, int channel) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel]; }
};

namespace procedural {

// Three hemp strands twisting along u (one twist per repeat, tiles seamlessly in u), rounded
// across v with dark grooves between the strands.
PixelImage RopeStrands(int width = 128, int height = 32);
// White, alpha falling smoothly from the centre to nothing at the edge.
PixelImage SoftDot(int size = 64);
// White, opaque along the middle of v and feathered towards both edges.
PixelImage SoftStrip(int height = 32);
// White with a rounded-rectangle alpha: corners of `size / 2` texels, for nine-slice panels.
PixelImage RoundedPanel(int size = 32);
PixelImage White();

}  // namespace procedural
