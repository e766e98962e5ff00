#pragma once
// A sprite (or a plain colour block without one) filling its rectangle.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

class Image : public Graphic {
 public:
  Sprite* sprite = nullptr;
  bool preserveAspect = false;  // fit the sprite inside the rect, centred on the pivot

  static void Reflect(Reflector<Image>& r);
  // The part of the rect (local space) the sprite covers.
  Rect drawRect() const;
};
