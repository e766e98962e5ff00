#pragma once
// Screen art drawn in code instead of image files: a shape function gives the colour (alpha
// included) at a point in 0..1 (y up), sampled 3x3 per pixel to smooth the edges.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Color.h"

namespace UiPaint {

using Shade = std::function<Color(float x, float y)>;

std::vector<std::uint8_t> PaintPixels(int w, int h, const Shade& shade);

// Registers texture `name`, painted when first drawn so headless runs never pay for the pixels.
void Paint(const char* name, int w, int h, Shade shade);

}  // namespace UiPaint
