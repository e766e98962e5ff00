#pragma once
// The output surface in pixels, set by the window (or the headless runner); origin bottom-left.
#include "engine/math/Rect.h"

struct Screen {
  static inline int width = 540;
  static inline int height = 960;
  static inline float dpi = 160;

  // The part of the screen not covered by notches and system bars. Without a value set by the
  // platform it is the whole screen; a set value is clipped to the screen.
  static Rect safeArea();
  static void SetSafeArea(const Rect& area);
  static void ResetSafeArea();
  static void SetResolution(int w, int h);

 private:
  static inline bool hasSafeArea_ = false;
  static inline Rect safeArea_;
};
