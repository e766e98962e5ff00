#pragma once
// A part of the shop screen that a close button puts away: the 3D stage the screen looks onto
// (the preview boy in the looked-at skin and rope, shown by the menu's shop button) and the two
// unlock pop-ups.
#include "engine/Engine.h"

template <class T>
class Reflector;

class ShopScreenPart : public Component {
 public:
  static void Reflect(Reflector<ShopScreenPart>& r);
  void Hide();
};
