/*
 * Writes the safe area into the sibling RectTransform's anchors as fractions of the screen, and
 * skips the work while neither the area nor the screen size has changed.
 */
#include "engine/ui/SafeArea.h"

#include "engine/data/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

void SafeArea::Reflect(Reflector<SafeArea>&) {}
HW_REGISTER_COMPONENT(SafeArea)

void SafeArea::Apply() {
  RectTransform* rt = GetComponent<RectTransform>();
  const Rect area = Screen::safeArea();
  const Vector2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  if (!rt || (area == applied_ && screen == appliedScreen_)) return;
  applied_ = area;
  appliedScreen_ = screen;
  // On a 1000 pixel wide screen an area from x 50 to 950 gives anchors 0.05 and 0.95.
  rt->SetAnchorMin({area.xMin() / screen.x, area.yMin() / screen.y});
  rt->SetAnchorMax({area.xMax() / screen.x, area.yMax() / screen.y});
  // Size and offset add to the anchored area, so both must be zero for an exact fit.
  rt->SetSizeDelta(Vector2::zero);
  rt->SetAnchoredPosition(Vector2::zero);
}
