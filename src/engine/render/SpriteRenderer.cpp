/*
 * Exposes a sprite renderer's settings to data files and derives its world size: 200 pixels at 100
 * pixels per unit make 2 units.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/data/Reflect.h"

void SpriteRenderer::Reflect(Reflector<SpriteRenderer>& r) {
  r.Base<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}
HW_REGISTER_COMPONENT(SpriteRenderer)

Vector2 SpriteRenderer::size() const { return sprite ? sprite->size() / sprite->pixelsPerUnit : Vector2::zero; }
