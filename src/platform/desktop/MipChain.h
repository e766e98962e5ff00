#pragma once
// Mipmap levels made on the CPU. For the renderer's small textures this is cheaper than
// glGenerateMipmap, which under software GL builds and runs a blit pipeline per texture.
#include <vector>

#include "platform/desktop/ProceduralTextures.h"

// Levels 1..n of `image` down to 1 x 1, each a 2 x 2 box filter of the one before (an odd edge
// folds its last texel into the last output texel).
std::vector<PixelImage> MipLevels(const PixelImage& image);

// Textures up to this many texels take CPU mipmaps; larger ones keep the driver's.
inline constexpr int kCpuMipMaxTexels = 256 * 256;
