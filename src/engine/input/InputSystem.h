#pragma once
// Turns the backend's events into this frame's input state, first thing in every frame.
#include "engine/core/World.h"

class InputSystem final : public EngineSystem {
 public:
  InputSystem();  // a fresh world starts with no input held
  int order() const override { return -100; }  // before anything else that reads input
  void OnFrameStart() override;
};
