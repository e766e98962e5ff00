/*
 * Answers which part of the screen is usable, storing the platform's area unclipped and clipping
 * it on each read, so a later resolution change is respected.
 */
#include "engine/render/Screen.h"

#include <algorithm>

Rect Screen::safeArea() {
  const Rect full(0, 0, static_cast<float>(width), static_cast<float>(height));
  if (!hasSafeArea_) return full;
  const float x0 = std::clamp(safeArea_.xMin(), 0.0f, full.width);
  const float y0 = std::clamp(safeArea_.yMin(), 0.0f, full.height);
  // With x0 as lower bound the width can't go negative: on a 540 wide screen, edges 600 and 700
  // both become 540, giving width 0.
  const float x1 = std::clamp(safeArea_.xMax(), x0, full.width);
  const float y1 = std::clamp(safeArea_.yMax(), y0, full.height);
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

void Screen::SetSafeArea(const Rect& area) {
  safeArea_ = area;
  hasSafeArea_ = true;
}

void Screen::ResetSafeArea() { hasSafeArea_ = false; }

void Screen::SetResolution(int w, int h) {
  width = std::max(1, w);
  height = std::max(1, h);
}
