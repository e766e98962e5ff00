// CPU mipmaps: sizes down to one texel, box-filtered values, odd edges folded in.
#include <gtest/gtest.h>

#include "platform/desktop/MipChain.h"

namespace {

PixelImage Image(int w, int h, std::vector<std::uint8_t> grey) {
  PixelImage img;
  img.width = w;
  img.height = h;
  for (std::uint8_t v : grey) img.rgba.insert(img.rgba.end(), {v, v, v, 255});
  return img;
}

TEST(MipChainTest, HalvesDownToOneTexelWithABoxFilter) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> sizes;
  };
  const Case cases[] = {
      {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
      {1, 1, {}},
      {5, 3, {{2, 1}, {1, 1}}},
      {128, 32, {{64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    const std::vector<PixelImage> levels = MipLevels(Image(c.w, c.h, std::vector<std::uint8_t>(c.w * c.h, 7)));
    ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].width, c.sizes[i].first);
      EXPECT_EQ(levels[i].height, c.sizes[i].second);
      EXPECT_EQ(levels[i].rgba.size(), static_cast<size_t>(levels[i].width) * levels[i].height * 4);
      EXPECT_EQ(levels[i].At(0, 0, 0), 7);  // a flat image stays flat
      EXPECT_EQ(levels[i].At(0, 0, 3), 255);
    }
  }

  // 4 x 2: the two halves average apart; then the whole.
  const std::vector<PixelImage> two = MipLevels(Image(4, 2, {0, 100, 200, 200, 100, 0, 200, 200}));
  EXPECT_EQ(two[0].At(0, 0, 0), 50);
  EXPECT_EQ(two[0].At(1, 0, 0), 200);
  EXPECT_EQ(two[1].At(0, 0, 0), 125);

  // 3 x 1: the odd last column folds into the last texel instead of being dropped.
  const std::vector<PixelImage> odd = MipLevels(Image(3, 1, {0, 0, 90}));
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].width, 1);
  EXPECT_EQ(odd[0].At(0, 0, 0), 30);
}

}  // namespace
