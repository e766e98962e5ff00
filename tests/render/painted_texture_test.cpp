// Generated textures painted on first read: size and lookup work before, the pixels after.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

namespace {

class PaintedTextureTest : public EngineTest {};

TEST_F(PaintedTextureTest, PaintsOnceOnFirstReadAndACreateReplacesThePainter) {
  int calls = 0;
  Texture* t = Texture::CreatePainted("painted_probe", 2, 1, [&calls] {
    ++calls;
    return std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128};
  });
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t->painted());
  EXPECT_FALSE(t->isPlaceholder());
  EXPECT_TRUE(Texture::Exists("painted_probe"));
  EXPECT_EQ(Sprite::Get("painted_probe")->size(), Vector2(2, 1));
  EXPECT_EQ(calls, 0);

  EXPECT_EQ(Color32(t->GetPixel(1, 0)), Color32(0, 0, 255, 128));
  EXPECT_EQ(t->Pixels().size(), 8u);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t->painted());

  // A painter that gives too few bytes leaves the rest clear instead of reading past them.
  Texture* shortPaint = Texture::CreatePainted("painted_short", 2, 2, [] { return std::vector<std::uint8_t>(4, 255); });
  EXPECT_EQ(shortPaint->Pixels().size(), 16u);
  EXPECT_EQ(Color32(shortPaint->GetPixel(1, 1)), Color32(Color::clear));

  Texture* again = Texture::CreatePainted("painted_probe", 1, 1, [&calls] {
    ++calls;
    return std::vector<std::uint8_t>{1, 2, 3, 4};
  });
  EXPECT_EQ(again, t);
  Texture::Create("painted_probe", 1, 1, {9, 9, 9, 9});
  EXPECT_TRUE(t->painted());
  EXPECT_EQ(Color32(t->GetPixel(0, 0)), Color32(9, 9, 9, 9));
  EXPECT_EQ(calls, 1);
}

}  // namespace
