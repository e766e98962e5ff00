/*
 * Checks colour parsing and formatting, rectangle tests and box growth against small values worked
 * out by hand. Most cases sit in local tables walked by a loop, with the failing input printed in
 * many of the messages. The edge cases matter most: malformed colour text, and shapes that only
 * touch, which Rect and Bounds treat differently.
 */
#include <gtest/gtest.h>

#include <string>

#include "MathExpect.h"

namespace {

// Short forms double each digit, so A becomes AA, or 170. Without alpha digits the colour is
// opaque.
TEST(Color, ParsesHtmlStrings) {
  const struct {
    const char* text;
    Color expected;
  } good[] = {{"#FF0000", Color::red},
              {"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
              {"#F0A", Color(1, 0, 170 / 255.0f, 1)},
              {"#F0A8", Color(1, 0, 170 / 255.0f, 136 / 255.0f)},
              {"#336699", Color(0.2f, 0.4f, 0.6f, 1)}};
  for (const auto& c : good) {
    Color got;
    ASSERT_TRUE(Color::TryParseHtmlString(c.text, got)) << c.text;
    EXPECT_TRUE(got == c.expected) << c.text << " gave " << got.r << "," << got.g << "," << got.b << "," << got.a;
  }
  for (const char* bad : {"FF0000", "#FF000", "#GG0000", "", "#", "#FF00000", "#FF0000 "}) {
    // A failed parse must leave the output as it was, so it starts from a colour that none of
    // these strings could suggest.
    Color untouched = Color::cyan;
    EXPECT_FALSE(Color::TryParseHtmlString(bad, untouched)) << bad;
    EXPECT_TRUE(untouched == Color::cyan) << bad;
  }
}

TEST(Color, HtmlStringsAndBytes) {
  EXPECT_EQ(Color(1, 0.5f, 0).ToHtmlStringRGB(), "FF8000");  // 127.5 rounds to even
  EXPECT_EQ(Color(2, -1, 0.2f).ToHtmlStringRGB(), "FF0033");  // clamped
  EXPECT_EQ(Color(0, 0, 0, 0.5f).ToHtmlStringRGBA(), "00000080");
  Color back;
  const std::string html = '#' + Color::yellow.ToHtmlStringRGB();
  ASSERT_TRUE(Color::TryParseHtmlString(html, back));
  // Compared as bytes, because two hex digits per channel cannot carry the full float value.
  EXPECT_EQ(Color32(back), Color32(Color::yellow));

  EXPECT_EQ(Color32(Color::red), Color32(255, 0, 0, 255));
  EXPECT_TRUE(Color(Color32(0, 51, 255, 255)) == Color(0, 0.2f, 1, 1));
  EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(Color::white * 0.5f == Color(0.5f, 0.5f, 0.5f, 0.5f));
  // The product is not black because this yellow has a small blue part, which multiplying by blue
  // keeps.
  EXPECT_TRUE(Color::yellow * Color::blue == Color(0, 0, 0.0156862754f, 1));
  EXPECT_TRUE(Color() == Color::clear);
}

TEST(Rect, ContainsAndOverlaps) {
  const Rect r(10, 20, 30, 40);
  ExpectNear(r.center(), Vector2(25, 40));
  ExpectNear(r.size(), Vector2(30, 40));
  EXPECT_EQ(r.xMax(), 40.0f);
  EXPECT_EQ(r.yMax(), 60.0f);
  EXPECT_TRUE(Rect::MinMaxRect(10, 20, 40, 60) == r);

  const struct {
    Vector2 p;
    bool inside;
  } points[] = {{{10, 20}, true}, {{39.9f, 59.9f}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9.9f, 30}, false}};
  // The minimum edges belong to the rectangle and the maximum edges do not: 10,20 is inside, while
  // x = 40 or y = 60 is outside.
  for (const auto& c : points) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;

  const struct {
    Rect other;
    bool overlaps;
  } others[] = {{{0, 0, 11, 21}, true}, {{0, 0, 10, 100}, false}, {{15, 25, 1, 1}, true}, {{40, 20, 5, 5}, false}};
  for (const auto& c : others) {
    // Sharing an edge is no overlap: the second rectangle ends at x = 10, just where r begins. The
    // answer must be the same from either side.
    EXPECT_EQ(r.Overlaps(c.other), c.overlaps);
    EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
  }
}

TEST(Bounds, ContainsEncapsulatesIntersects) {
  Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));  // center, size
  ExpectNear(b.extents, Vector3(1, 2, 3));
  ExpectNear(b.min(), Vector3(0, 0, 0));
  ExpectNear(b.max(), Vector3(2, 4, 6));
  // The maximum corner counts as inside, unlike in Rect.
  EXPECT_TRUE(b.Contains(Vector3(2, 4, 6)));
  EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
  EXPECT_FALSE(b.Contains(Vector3(2.1f, 1, 1)));

  b.Encapsulate(Vector3(-2, 1, 1));
  ExpectNear(b.min(), Vector3(-2, 0, 0));
  ExpectNear(b.max(), Vector3(2, 4, 6));
  // This box runs from -1,9,-1 to 1,11,1, so it only raises the top to 11 and lowers the near z to
  // -1.
  b.Encapsulate(Bounds(Vector3(0, 10, 0), Vector3(2, 2, 2)));
  ExpectNear(b.min(), Vector3(-2, 0, -1));
  ExpectNear(b.max(), Vector3(2, 11, 6));
  ExpectNear(b.size(), Vector3(4, 11, 7));

  const Bounds unit(Vector3::zero, Vector3(2, 2, 2));
  EXPECT_TRUE(unit.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching faces
  EXPECT_TRUE(unit.Intersects(Bounds(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.1f, 0.1f, 0.1f))));
  // The unit box ends at y = 1 and this one begins at 2.5, so there is a real gap.
  EXPECT_FALSE(unit.Intersects(Bounds(Vector3(0, 3.5f, 0), Vector3(2, 2, 2))));
}

}  // namespace
