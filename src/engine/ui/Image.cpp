/*
 * Works out which part of its rectangle an image covers, shrinking one side when the sprite's
 * aspect must be kept.
 */
#include "engine/ui/Image.h"

#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"

void Image::Reflect(Reflector<Image>& r) {
  r.Base<Graphic>().Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
}
HW_REGISTER_COMPONENT(Image)

Rect Image::drawRect() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  const Vector2 s = sprite ? sprite->size() : Vector2::zero;
  if (!preserveAspect || s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteAspect = s.x / s.y, rectAspect = r.width / r.height;
  const Vector2 pivot = rt->pivot();
  // The sprite is relatively wider, so width limits it: a 200x100 sprite in a 100x100 rect gets
  // height 50, and pivot.y 0.5 raises r.y by 25.
  if (spriteAspect > rectAspect) {
    const float h = r.width / spriteAspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    const float w = r.height * spriteAspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}
