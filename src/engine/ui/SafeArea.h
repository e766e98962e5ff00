#pragma once
// Fits its RectTransform (a full-screen child of a root canvas) to Screen::safeArea(), so the
// content below it keeps clear of notches and system bars. Follows changes every frame.
#include "engine/Engine.h"

template <class T>
class Reflector;

class SafeArea : public Component {
 public:
  static void Reflect(Reflector<SafeArea>& r);
  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }
  void Apply();

 private:
  Rect applied_{-1, -1, -1, -1};
  Vector2 appliedScreen_;
};
