#include "platform/desktop/Screenshot.h"

#include <stb/stb_image_write.h>

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  const int stride = width * 4;
  // Point at the last row and walk upwards with a negative stride.
  const uint8_t* last = rgba.data() + static_cast<size_t>(height - 1) * stride;
  return stbi_write_png(path.c_str(), width, height, 4, last, -stride) != 0;
}
