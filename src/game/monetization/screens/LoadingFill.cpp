/*
 * Adds one frame's step to a loading bar and moves the fill in proportion to what is left.
 */
#include "game/monetization/screens/LoadingFill.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace VantorelMonetization::AdsManagement {

void LoadingBar::Begin(RectTransform* fill) {
  if (fill) startingFillXPos = fill->anchoredPosition().x;
  fillImmediately = false;
}

bool LoadingBar::Advance(RectTransform* fill, float deltaTime, float splashTime, float slowDownAtFill) {
  lastFill += LoadingFillStep(deltaTime, splashTime, slowDownAtFill, lastFill, fillImmediately);
  // From a starting x of -400, a fill of 0.25 gives -300 and a full bar 0. The clamp keeps a last
  // step beyond 1 from pushing the fill past 0.
  if (fill) fill->SetAnchoredPosition({startingFillXPos * (1 - std::clamp(lastFill, 0.0f, 1.0f)), 0});
  return lastFill >= 1;
}

}  // namespace VantorelMonetization::AdsManagement
