#pragma once
// The fill rule both loading screens share: quick to slowDownAtFill, then slow; a fast fill
// (an app-open ad about to show) runs fifteen times quicker until 0.925.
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

}  // namespace VantorelMonetization::AdsManagement
