// Strips for lines and trails face the viewer and tile their texture along the line; the
// built-in rope texture repeats without a seam.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/ProceduralTextures.h"
#include "platform/desktop/WorldGeometry.h"

namespace {

TEST(WorldGeometryTest, StripsFaceTheViewerAndTileAlongTheLine) {
  struct Case {
    const char* name;
    ViewPoint view;
    std::vector<Vector3> points;
  };
  ViewPoint front{{0, 0, -10}, Vector3::forward, false};
  ViewPoint above{{0, 10, 0}, Vector3::down, true};
  const Case cases[] = {
      {"vertical rope, camera in front", front, {{0, 3, 0}, {0, 2, 0}, {0, 0, 0}}},
      {"bent line, camera in front", front, {{-2, 0, 0}, {0, 1, 0}, {2, 0, 1}}},
      {"along z, orthographic from above", above, {{0, 0, -2}, {0, 0, 0}, {0, 0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LineVertex> line = BuildLineVertices(c.points, {}, 0.2f, 0.2f, Color::white, Color::white,
                                                           LineTextureMode::Tile);
    std::vector<BatchVertex> out;
    AppendStrip(line, c.view, {4, 1}, {0.5f, 0}, Color::white, out);
    ASSERT_EQ(out.size(), (c.points.size() - 1) * 6);
    for (size_t seg = 0; seg + 1 < c.points.size(); ++seg) {
      const BatchVertex& a = out[seg * 6];      // point seg, one edge
      const BatchVertex& b = out[seg * 6 + 1];  // point seg, other edge
      const Vector3 across = b.position() - a.position();
      EXPECT_NEAR(across.magnitude(), 0.2f, 1e-4);
      const Vector3 mid = (a.position() + b.position()) * 0.5f;
      EXPECT_NEAR(Vector3::Distance(mid, c.points[seg]), 0, 1e-4);
      // Across the line, and square to the view: the strip is seen face on.
      const Vector3 tangent = (c.points[seg + 1] - c.points[seg > 0 ? seg - 1 : 0]).normalized();
      EXPECT_NEAR(Vector3::Dot(across.normalized(), tangent), 0, 1e-4);
      EXPECT_NEAR(Vector3::Dot(across.normalized(), c.view.ToEye(mid)), 0, 1e-4);
      // u: world distance along the line times the texture scale, plus the offset.
      EXPECT_NEAR(a.u, line[seg].u * 4 + 0.5f, 1e-4);
      EXPECT_FLOAT_EQ(a.v, 0);
      EXPECT_FLOAT_EQ(b.v, 1);
      EXPECT_FLOAT_EQ(a.sw, -1);
      EXPECT_FLOAT_EQ(b.sw, 1);
    }
  }
}

TEST(WorldGeometryTest, DuplicatePointsAreSkippedAndShortLinesDrawNothing) {
  std::vector<BatchVertex> out;
  const ViewPoint view{{0, 0, -5}, Vector3::forward, false};
  auto build = [&](std::vector<Vector3> pts) {
    out.clear();
    AppendStrip(BuildLineVertices(pts, {}, 1, 1, Color::white, Color::white, LineTextureMode::Stretch), view, {1, 1},
                {0, 0}, Color::white, out);
    return out.size();
  };
  EXPECT_EQ(build({{0, 0, 0}}), 0u);
  EXPECT_EQ(build({{0, 0, 0}, {0, 0, 0}}), 0u);
  EXPECT_EQ(build({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}), 6u);
}

TEST(WorldGeometryTest, BillboardsAreSquaresInTheCameraPlane) {
  std::vector<BatchVertex> out;
  AppendBillboard({1, 2, 3}, 2, 90, Vector3::right, Vector3::up, Color::red, Rect(0, 0, 1, 1), out);
  ASSERT_EQ(out.size(), 6u);
  for (const BatchVertex& v : out) {
    EXPECT_NEAR(v.z, 3, 1e-5);
    EXPECT_NEAR(std::abs(v.x - 1), 1, 1e-5);
    EXPECT_NEAR(std::abs(v.y - 2), 1, 1e-5);
  }
}

TEST(ProceduralTexturesTest, TheRopeTilesAlongItsLengthAndIsShadedAcross) {
  const PixelImage rope = procedural::RopeStrands(128, 32);
  ASSERT_EQ(rope.rgba.size(), 128u * 32 * 4);
  // Seamless in u: the last column continues into the first as much as neighbours do.
  double seam = 0, inside = 0;
  for (int y = 0; y < rope.height; ++y)
    for (int ch = 0; ch < 3; ++ch) {
      seam += std::abs(rope.At(rope.width - 1, y, ch) - rope.At(0, y, ch));
      inside += std::abs(rope.At(63, y, ch) - rope.At(64, y, ch));
    }
  EXPECT_LT(seam, inside * 2 + 200);
  // Strands and grooves: a wide range of brightness, warm hemp colours, opaque.
  int darkest = 255, lightest = 0;
  for (int y = 0; y < rope.height; ++y)
    for (int x = 0; x < rope.width; ++x) {
      const int r = rope.At(x, y, 0), g = rope.At(x, y, 1), b = rope.At(x, y, 2);
      EXPECT_GE(r, g);
      EXPECT_GE(g, b);
      EXPECT_EQ(rope.At(x, y, 3), 255);
      darkest = std::min(darkest, r);
      lightest = std::max(lightest, r);
    }
  EXPECT_LT(darkest, 90);
  EXPECT_GT(lightest, 180);
}

}  // namespace
