#pragma once
// A screenshot read back for tests that look at the game's pictures (stb_image: link the stb
// library).
#include <stb/stb_image.h>

#include <filesystem>
#include <functional>
#include <vector>

struct Rgb {
  int r, g, b;
};

struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> px;
  bool Load(const std::filesystem::path& p) {
    int n = 0;
    unsigned char* d = stbi_load(p.c_str(), &width, &height, &n, 3);
    if (!d) return false;
    px.assign(d, d + static_cast<size_t>(width) * height * 3);
    stbi_image_free(d);
    return true;
  }
  Rgb At(int x, int y) const {  // y from the top, as the file stores it
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {px[i], px[i + 1], px[i + 2]};
  }
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(At(x, y));
    return n;
  }
};

inline int Lum(Rgb c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }
