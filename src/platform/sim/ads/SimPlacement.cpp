/*
 * Turns the position names of both ad services into one anchor-based placement. At does the shared
 * work; the switches only choose the corner, edge or center, and a value outside the enum lands at
 * bottom center.
 */
#include "platform/sim/ads/SimPlacement.h"

namespace {
// Anchor and pivot get the same fraction, which keeps the view inside the edge it sits on: (1, 0)
// pins its bottom-right corner to the screen's bottom-right.
SimViewPlacement At(float ax, float ay, float width, float height) {
  SimViewPlacement p;
  p.anchorX = p.pivotX = ax;
  p.anchorY = p.pivotY = ay;
  p.width = width;
  p.height = height;
  return p;
}
}  // namespace

SimViewPlacement PlacementOf(MaxSdkPosition position, float w, float h) {
  switch (position) {
    case MaxSdkPosition::TopLeft: return At(0, 1, w, h);
    case MaxSdkPosition::TopCenter: return At(0.5f, 1, w, h);
    case MaxSdkPosition::TopRight: return At(1, 1, w, h);
    case MaxSdkPosition::Centered: return At(0.5f, 0.5f, w, h);
    case MaxSdkPosition::CenterLeft: return At(0, 0.5f, w, h);
    case MaxSdkPosition::CenterRight: return At(1, 0.5f, w, h);
    case MaxSdkPosition::BottomLeft: return At(0, 0, w, h);
    case MaxSdkPosition::BottomCenter: return At(0.5f, 0, w, h);
    case MaxSdkPosition::BottomRight: return At(1, 0, w, h);
  }
  return At(0.5f, 0, w, h);
}

SimViewPlacement PlacementOf(MobileAdPosition position, float w, float h) {
  switch (position) {
    case MobileAdPosition::Top: return At(0.5f, 1, w, h);
    case MobileAdPosition::Bottom: return At(0.5f, 0, w, h);
    case MobileAdPosition::TopLeft: return At(0, 1, w, h);
    case MobileAdPosition::TopRight: return At(1, 1, w, h);
    case MobileAdPosition::BottomLeft: return At(0, 0, w, h);
    case MobileAdPosition::BottomRight: return At(1, 0, w, h);
    case MobileAdPosition::Center: return At(0.5f, 0.5f, w, h);
  }
  return At(0.5f, 0, w, h);
}

SimViewPlacement PlacementAtTopLeft(float x, float y, float w, float h) {
  SimViewPlacement p = At(0, 1, w, h);
  p.x = x;
  // Placements count y upwards, the caller counts down from the top: 40 pixels down becomes -40.
  p.y = -y;
  return p;
}
