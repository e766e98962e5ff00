#pragma once
// The attention pulse of the end panels' main buttons: once the button's pop-in has settled on
// a scale of exactly one, wait half a second, then breathe to 1.1 and back for ever. A small
// component on the button that removes itself when the pulse has begun.
#include <functional>

#include "engine/Engine.h"

class PulseButton : public Component {
 public:
  static constexpr float kSettleWait = 0.5f;
  // Adds the pulse to the button's object; `started` runs once the pulse has begun.
  static PulseButton* AfterPopIn(Transform* button, std::function<void()> started = {});

  void Update() override;

 private:
  std::function<void()> started_;
  float settledFor_ = -1;  // seconds since the scale reached one; -1 until then
};
