/*
 * Builds a looping tween of a hand that strokes sideways, fades together with its step number and
 * jumps back. StartTutorial assembles the sequence, which repeats until OnDestroy kills it, so
 * that no tween is left driving destroyed objects.
 */
#include "game/tutorial/Tutorial.h"

#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TransformTweens.h"

void Tutorial::Reflect(Reflector<Tutorial>& r) {
  r.Field("handTrans", &Tutorial::handTrans)
      .Field("handSprite", &Tutorial::handSprite)
      .Field("handTrail", &Tutorial::handTrail)
      .Field("stepText", &Tutorial::stepText)
      .Field("duration", &Tutorial::duration)
      .Field("delay", &Tutorial::delay);
}
HW_REGISTER_COMPONENT(Tutorial)

void Tutorial::StartTutorial(const std::string& text) {
  isTutorialStarted = true;
  if (stepText) {
    stepText->text = text;
    stepText->gameObject()->SetActive(!text.empty());
  }
  if (!handTrans) return;
  handTrans->gameObject()->SetActive(true);
  stroke_ = Tweens::Sequence();
  stroke_.Append(DOLocalMoveX(handTrans.get(), kStrokeX, duration).SetEase(Ease::InSine));
  // The fades are inserted at the stroke's end, alongside the pause: with the default 0.8 s they
  // run from 0.8 to 0.9 s, and one round lasts 1.3 s.
  const float pauseAt = duration;
  stroke_.AppendInterval(kPause);
  if (handSprite) stroke_.Insert(pauseAt, DOFade(handSprite.get(), 0.0f, kFade));
  if (stepText) stroke_.Insert(pauseAt, DOFade(stepText.get(), 0.0f, kFade));
  // Copied to a local so that the callback does not capture this.
  Ref<TrailRenderer> trail = handTrail;
  // No streak back to the start when the stroke starts over.
  stroke_.OnStepComplete([trail] {
    if (trail) trail->Clear();
  });
  stroke_.SetDelay(delay).SetLoops(-1, LoopType::Restart).SetTarget(handTrans.get());
}

void Tutorial::OnDestroy() { stroke_.Kill(); }
