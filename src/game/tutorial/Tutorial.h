#pragma once
// One animated hand: strokes along the cut, fades, and starts over, with an optional step number.
#include <string>

#include "engine/Engine.h"
#include "engine/tween/Tween.h"

template <class T>
class Reflector;
class SpriteRenderer;
class TrailRenderer;
class TextMesh;

class Tutorial : public Component {
 public:
  static constexpr float kStrokeX = 3.0f;
  static constexpr float kPause = 0.5f;
  static constexpr float kFade = 0.1f;

  Ref<Transform> handTrans;
  Ref<SpriteRenderer> handSprite;
  Ref<TrailRenderer> handTrail;
  Ref<TextMesh> stepText;
  bool isTutorialStarted = false;
  float duration = 0.8f;  // one stroke
  float delay = 0.0f;     // before the first stroke

  static void Reflect(Reflector<Tutorial>& r);
  void StartTutorial(const std::string& text);
  void OnDestroy() override;

 private:
  Sequence stroke_;
};
