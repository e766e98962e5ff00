/*
 * Paints seven small textures from functions that turn a point of the unit square, centre at 0.5,
 * into a colour. InStar and InRoundedRect decide what lies inside a shape, and the lambdas in Make
 * pick the colours. Make runs from a static initialiser and again from Awake, so it has to
 * tolerate repeated calls.
 */
#include "game/ui/UiArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/render/Texture.h"
#include "game/ui/PaintedArt.h"

void UiArt::Reflect(Reflector<UiArt>&) {}
HW_REGISTER_COMPONENT(UiArt)

void UiArt::Awake() { Make(); }

namespace {

using UiPaint::Paint;

// Five points, straight edges: even-odd test against the ten corners.
bool InStar(float x, float y, float outer, float inner) {
  float vx[10], vy[10];
  for (int k = 0; k < 10; ++k) {
    const float a = 3.14159265f * k / 5;
    const float r = k % 2 ? inner : outer;
    // Even corners lie on the outer radius and odd ones on the inner, 36 degrees apart, starting
    // straight along +y from the centre.
    vx[k] = 0.5f + r * std::sin(a);
    vy[k] = 0.5f + r * std::cos(a);
  }
  bool in = false;
  // l trails k and starts at 9, which closes the outline. Edges with equal y fail the first test,
  // so the division never sees zero.
  for (int k = 0, l = 9; k < 10; l = k++)
    if ((vy[k] > y) != (vy[l] > y) && x < (vx[l] - vx[k]) * (y - vy[k]) / (vy[l] - vy[k]) + vx[k]) in = !in;
  return in;
}

bool InRoundedRect(float x, float y, float w, float h, float radius) {
  const float px = std::fabs(x - 0.5f) * w, py = std::fabs(y - 0.5f) * h;
  const float qx = px - (w / 2 - radius), qy = py - (h / 2 - radius);
  // Only points beyond both straight sides need the circle test. For 256 by 96 with radius 30 that
  // means px over 98 and py over 18.
  if (qx <= 0 || qy <= 0) return px <= w / 2 && py <= h / 2;
  return qx * qx + qy * qy <= radius * radius;
}

// Made before any scene data names them.
const bool kArtMade = (UiArt::Make(), true);

}  // namespace

void UiArt::Make() {
  // The coin stands for the whole set; a placeholder under its name doesn't count as painted.
  if (Texture::Exists("ui_coin") && !Texture::Get("ui_coin")->isPlaceholder()) return;
  Paint("ui_round", 256, 96, [](float x, float y) {
    return InRoundedRect(x, y, 256, 96, 30) ? Color::white : Color(1, 1, 1, 0);
  });
  Paint("ui_card", 256, 256, [](float x, float y) {
    return InRoundedRect(x, y, 256, 256, 18) ? Color::white : Color(1, 1, 1, 0);
  });
  Paint("ui_coin", 64, 64, [](float x, float y) {
    const float r = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f));
    if (r > 0.48f) return Color(0, 0, 0, 0);
    if (r > 0.40f) return Color(0.85f, 0.55f, 0.05f, 1);
    const bool mark = std::fabs(x - 0.5f) < 0.07f && std::fabs(y - 0.5f) < 0.22f;
    return mark ? Color(0.95f, 0.68f, 0.1f, 1) : Color(1.0f, 0.83f, 0.2f, 1);
  });
  Paint("ui_star", 96, 96, [](float x, float y) {
    // The larger star gives the rim colour, the smaller one inside it the fill.
    if (!InStar(x, y, 0.48f, 0.21f)) return Color(0, 0, 0, 0);
    return InStar(x, y, 0.4f, 0.165f) ? Color(1.0f, 0.8f, 0.15f, 1) : Color(0.9f, 0.55f, 0.05f, 1);
  });
  Paint("ui_star_empty", 96, 96, [](float x, float y) {
    if (!InStar(x, y, 0.48f, 0.21f)) return Color(0, 0, 0, 0);
    return InStar(x, y, 0.4f, 0.165f) ? Color(0.82f, 0.85f, 0.9f, 1) : Color(0.55f, 0.6f, 0.68f, 1);
  });
  auto toggle = [](bool on) {
    return [on](float x, float y) {
      if (!InRoundedRect(x, y, 160, 80, 40)) return Color(0, 0, 0, 0);
      const float kx = on ? 0.75f : 0.25f;
      // Distances are in pixels so the knob stays round: its centre is at 120 or 40 of 160, and
      // radius 32 leaves 8 pixels above and below.
      const float dx = (x - kx) * 160, dy = (y - 0.5f) * 80;
      if (dx * dx + dy * dy <= 32 * 32) return Color::white;
      return on ? Color(0.2f, 0.72f, 0.38f, 1) : Color(0.62f, 0.65f, 0.7f, 1);
    };
  };
  Paint("ui_toggle_on", 160, 80, toggle(true));
  Paint("ui_toggle_off", 160, 80, toggle(false));
}
