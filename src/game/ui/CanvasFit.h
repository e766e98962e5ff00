#pragma once
// Keeps the whole reference canvas on screen at any window shape: a screen thinner than the
// reference scales by width, a wider one by height, so anchored layouts never leave the window.
#include "engine/Engine.h"

class Canvas;

class CanvasFit : public Component {
 public:
  static void Reflect(Reflector<CanvasFit>& r);
  void Awake() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();

 private:
  ComponentCache<Canvas> canvas_;  // asked every frame
};
