#pragma once
// The fill rule both loading screens share: quick to slowDownAtFill, then slow; a fast fill
// (an app-open ad about to show) runs fifteen times quicker until 0.925.
class RectTransform;

namespace VantorelMonetization::AdsManagement {

// Less game time than this since start means the application is still starting.
inline constexpr float kFirstLoadWindow = 3.0f;

inline float LoadingFillStep(float deltaTime, float splashTime, float slowDownAtFill, float lastFill,
                             bool fillImmediately) {
  float step = deltaTime / splashTime;
  step *= lastFill > slowDownAtFill ? 0.5f : 2.0f;
  if (fillImmediately && lastFill < 0.925f) step *= 15;
  return step;
}

// A loading screen's bar: the fill slides in from its starting x as the fill grows to 1.
struct LoadingBar {
  float startingFillXPos = 0;
  float lastFill = 0;
  bool fillImmediately = false;

  void Begin(RectTransform* fill);  // at Awake: where the fill starts, at normal speed
  // One frame's growth, shown on `fill`; true once the bar is full.
  bool Advance(RectTransform* fill, float deltaTime, float splashTime, float slowDownAtFill);
};

}  // namespace VantorelMonetization::AdsManagement
