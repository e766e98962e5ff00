/*
 * Computes the shop's pictures from formulas, with no image files. The shape functions take a
 * point in fractions of the picture, centred on 0.5 with y growing upwards, and return a colour at
 * the first test that decides; small distance and inside tests do the geometry. MakeScreenArt
 * pairs the shapes with texture names and sizes and hands them to Paint. A constant at the end of
 * the file calls it during static initialisation.
 */
#include "game/shop/ShopScreenArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "game/ui/PaintedArt.h"

namespace ShopArt {

namespace {

using UiPaint::Paint;

// White with zero alpha, so blending with edge pixels does not darken them. Both colours must stay
// above kScreenArtMade, because globals in one file are initialised from top to bottom.
const Color kClear(1, 1, 1, 0);
const Color kGreen(0.18f, 0.70f, 0.35f, 1);

// Signed distance (in pixels of a w x h picture) to a rounded rectangle centred in it.
float RoundedRectDistance(float x, float y, float w, float h, float inset, float radius) {
  // Folds the point into one quarter and measures from the centre of the corner arc. For a 256
  // pixel card with inset 2 and radius 30 that centre lies 96 from the middle, so a point 126 to
  // the right gives qx = 30 and a distance of 0.
  const float qx = std::fabs(x - 0.5f) * w - (w / 2 - inset - radius);
  const float qy = std::fabs(y - 0.5f) * h - (h / 2 - inset - radius);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  // The root handles points beyond the corner centre, the min term those inside it. Negative means
  // inside: the middle of that card gives -96 - 30 = -126.
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

bool InCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

// Inside the triangle a, b, c (either winding).
bool InTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  // The sign tells on which side of an edge the point lies. Mixed signs mean outside; a zero
  // counts as neither, so points on an edge are inside.
  auto side = [&](float px, float py, float qx, float qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
  const float d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Distance from a point to the segment a-b.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  // The clamp keeps the nearest point between the ends, which also rounds the ends of strokes. The
  // two ends must differ, or this divides by zero.
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  const float px = ax + t * dx - x, py = ay + t * dy - y;
  return std::sqrt(px * px + py * py);
}

// An entry card: white with a soft grey rim, or a thick green rim and a check badge.
Color Card(float x, float y, bool selected) {
  constexpr float S = 256;
  const float d = RoundedRectDistance(x, y, S, S, 2, 30);
  if (d > 0) return kClear;
  if (selected) {
    // The badge comes before the rim because the tip of its tick reaches into the 14 pixel rim,
    // which would otherwise paint over it.
    if (InCircle(x, y, 0.84f, 0.84f, 0.13f)) {
      const float px = x * S, py = y * S;
      const bool tick = SegmentDistance(px, py, 198, 216, 212, 202) < 5 || SegmentDistance(px, py, 212, 202, 236, 230) < 5;
      return tick ? Color::white : kGreen;
    }
    if (d > -14) return kGreen;
  } else if (d > -5) {
    return Color(0.80f, 0.84f, 0.90f, 1);
  }
  return Color::white;
}

Color Padlock(float x, float y) {
  const Color body(1.0f, 0.80f, 0.20f, 1), dark(0.55f, 0.36f, 0.05f, 1), shackle(0.85f, 0.87f, 0.92f, 1);
  // Stretches the band of y from 0.1 to 0.65 over the unit square; after the inset the body covers
  // about 0.17 to 0.58.
  if (RoundedRectDistance(x, (y - 0.1f) / 0.55f * 1.0f, 1, 1, 0.12f, 0.08f) <= 0 && y < 0.62f && y > 0.1f) {
    const bool hole = InCircle(x, y, 0.5f, 0.40f, 0.07f) || (std::fabs(x - 0.5f) < 0.03f && y > 0.22f && y < 0.40f);
    return hole ? dark : body;
  }
  const float r = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.62f) * (y - 0.62f));
  // The upper part of a ring. It starts below the body's top edge, and the body is tested first,
  // so no gap shows between them.
  if (y >= 0.55f && r > 0.17f && r < 0.27f) return shackle;
  return kClear;
}

Color Arrow(float x, float y, bool right) {
  // Mirroring x lets one set of strokes serve both directions.
  const float px = right ? x : 1 - x;
  const float d = std::min(SegmentDistance(px, y, 0.35f, 0.2f, 0.68f, 0.5f), SegmentDistance(px, y, 0.68f, 0.5f, 0.35f, 0.8f));
  return d < 0.09f ? Color::white : kClear;
}

Color Video(float x, float y) {
  // A rounded screen with a play mark cut out of it, white (tinted in data).
  if (RoundedRectDistance(x, y, 1, 0.75f / 0.75f, 0.06f, 0.16f) > 0 || y < 0.16f || y > 0.84f) return kClear;
  if (InTriangle(x, y, 0.40f, 0.32f, 0.40f, 0.68f, 0.68f, 0.5f)) return kClear;
  return Color::white;
}

Color AvatarShirt(float x, float y) {
  // Shoulders and chest, with short sleeves.
  const bool torso = RoundedRectDistance(x, (y + 0.2f), 1, 1, 0.16f, 0.22f) <= 0 && y < 0.42f;
  // The circle's lowest point is 0.35, so the neckline dips 0.07 below the shoulder line at 0.42.
  const bool collar = InCircle(x, y, 0.5f, 0.46f, 0.11f);
  if (!torso || collar) return kClear;
  const bool seam = std::fabs(x - 0.27f) < 0.012f || std::fabs(x - 0.73f) < 0.012f;
  return seam ? Color(0.82f, 0.82f, 0.82f, 1) : Color::white;
}

Color AvatarHead(float x, float y) {
  const Color skin(0.949f, 0.761f, 0.608f, 1), eye(0.1f, 0.1f, 0.12f, 1), mouth(0.55f, 0.2f, 0.2f, 1);
  // Ears go first: they are centred on the head's edge, and the test below would clear their outer
  // halves.
  if (InCircle(x, y, 0.20f, 0.52f, 0.06f) || InCircle(x, y, 0.80f, 0.52f, 0.06f)) return skin;  // ears
  if (!InCircle(x, y, 0.5f, 0.52f, 0.30f)) return kClear;
  if (InCircle(x, y, 0.40f, 0.56f, 0.035f) || InCircle(x, y, 0.60f, 0.56f, 0.035f)) return eye;
  const float r = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.50f) * (y - 0.50f));
  // The lower piece of a thin ring, which curves up at both sides into a smile.
  if (y < 0.44f && r > 0.10f && r < 0.13f && std::fabs(x - 0.5f) < 0.09f) return mouth;
  return skin;
}

Color AvatarCap(float x, float y) {
  // A dome over the head and a brim to the side.
  const bool dome = InCircle(x, y, 0.5f, 0.58f, 0.31f) && y > 0.64f;
  const bool brim = RoundedRectDistance((x - 0.14f) / 0.9f, (y - 0.14f) * 6, 1, 1, 0.05f, 0.3f) <= 0 && y > 0.6f && y < 0.69f &&
                    x > 0.22f;
  if (!dome && !brim) return kClear;
  // Centred on the very top of the dome, so only its lower half is left to show.
  const bool button = InCircle(x, y, 0.5f, 0.89f, 0.03f);
  return button ? Color(0.85f, 0.85f, 0.85f, 1) : Color::white;
}

}  // namespace

void MakeScreenArt() {
  // The static initialiser runs once, so later calls paint nothing again.
  static const bool made = [] {
    Paint("shop_card", 256, 256, [](float x, float y) { return Card(x, y, false); });
    Paint("shop_card_selected", 256, 256, [](float x, float y) { return Card(x, y, true); });
    Paint("shop_padlock", 96, 96, Padlock);
    Paint("shop_dot_on", 48, 48, [](float x, float y) {
      return InCircle(x, y, 0.5f, 0.5f, 0.46f) ? Color(0.18f, 0.45f, 0.85f, 1) : kClear;
    });
    Paint("shop_dot_off", 48, 48, [](float x, float y) {
      return InCircle(x, y, 0.5f, 0.5f, 0.46f) ? Color(0.74f, 0.79f, 0.86f, 1) : kClear;
    });
    Paint("shop_arrow_left", 96, 96, [](float x, float y) { return Arrow(x, y, false); });
    Paint("shop_arrow_right", 96, 96, [](float x, float y) { return Arrow(x, y, true); });
    Paint("shop_video", 96, 72, Video);
    Paint("shop_avatar_shirt", 128, 128, AvatarShirt);
    Paint("shop_avatar_head", 128, 128, AvatarHead);
    Paint("shop_avatar_cap", 128, 128, AvatarCap);
    return true;
  }();
  (void)made;
}

namespace {
// Made before any scene data names them.
const bool kScreenArtMade = (MakeScreenArt(), true);
}  // namespace

}  // namespace ShopArt
