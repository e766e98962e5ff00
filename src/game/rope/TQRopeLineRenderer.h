#pragma once
// The game's rope: draws its segment chain as one textured line and splits the chain when cut.
// The lower run goes to a fresh rope object (with the old end point and whatever hangs from
// it); the upper run gets a new end point. Drawing pauses for a moment after a cut so the split
// does not flicker.
#include <vector>

#include "engine/Engine.h"
#include "game/rope/TQRope.h"

class LineRenderer;
class Texture;

namespace TQRope {

class TQRopeLineRenderer : public TQRope {
 public:
  static constexpr float kCutFreezeSeconds = 0.02f;

  Ref<LineRenderer> m_LineRenderer;
  float m_LineWidth = 0.1f;
  float fadeDuration = 2.0f;
  Color originalColor{1.0f, 1.0f, 1.0f, 1.0f};  // only its alpha changes while fading
  bool keepLastRender = false;  // while true the line keeps its last points

  static void Reflect(Reflector<TQRopeLineRenderer>& r);
  void Start() override;
  void Update() override;

  void InitializeRope() override;
  using TQRope::InitializeRope;
  void Cut(Transform* piece) override;
  void CutDelay(const std::vector<Ref<Transform>>& newPieces);

  // Applies the selected rope style of the shop (the template's texture while there is none).
  void UpdateRopeTexture();
  void ApplyRopeStyle(Texture* ropeTexture, Vector2 ropeTextureTiling);
  void DesapearRope();

 private:
  IEnumerator KeepRenderFor(float seconds);
  IEnumerator FadeOut();
  Coroutine freezeTimer_;
  std::vector<Vector3> linePoints_;  // the drawn points, reused every frame
};

}  // namespace TQRope
