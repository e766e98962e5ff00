#pragma once
// A sprite drawn as a quad in the object's xy plane, pixelsPerUnit pixels to a world unit.
#include "engine/render/Renderer.h"

class SpriteRenderer : public Renderer {
 public:
  Sprite* sprite = nullptr;
  Color color = Color::white;  // multiplies the sprite
  bool flipX = false;
  bool flipY = false;

  static void Reflect(Reflector<SpriteRenderer>& r);
  // Local size in world units (zero without a sprite of known size).
  Vector2 size() const;
};
