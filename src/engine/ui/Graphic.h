#pragma once
// Something a canvas draws: an image or a text label. Its displayed colour is `color` times a
// tint that selectables fade between their state colours (in real time, so menus still respond
// while the game is paused).
#include "engine/Engine.h"

template <class T>
class Reflector;
class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white;
  bool raycastTarget = true;  // false: pointer presses go through it

  static void Reflect(Reflector<Graphic>& r);
  ~Graphic() override;

  RectTransform* rectTransform() const;
  // The root canvas above (or on) this object; nullptr outside a canvas.
  Canvas* canvas() const;
  Color tint() const { return tint_; }
  Color displayedColor() const { return color * tint_; }

  // Fades the tint to `target` over `duration` seconds (0: at once). Without useAlpha the
  // tint's alpha stays as it is.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  bool isFading() const { return fadeDuration_ > 0 && fadeElapsed_ < fadeDuration_; }
  // Advances a running fade.
  void TickFade(float deltaTime, float unscaledDeltaTime);
  // Advances the running fades of the graphics the root canvases draw (enabled, on active
  // objects); the UI system calls it every frame.
  static void TickFades(float deltaTime, float unscaledDeltaTime);

  // Whether a pointer at this screen point hits this graphic (its rect, on an overlay canvas).
  virtual bool Raycast(Vector2 screenPoint) const;

 private:
  Color tint_ = Color::white;
  Color fadeFrom_ = Color::white;
  Color fadeTo_ = Color::white;
  float fadeElapsed_ = 0;
  float fadeDuration_ = 0;
  bool fadeUnscaled_ = true;
};
