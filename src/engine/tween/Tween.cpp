/*
 * Carries out the handle operations that work on the shared Core. Pause and Play only set a flag
 * that TweenSystem reads, while Kill and Complete act on the core at once; these four first ask
 * Controllable, which turns away empty handles and nested tweens.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/core/Debug.h"

float TweenHandle::Duration(bool includeLoops) const {
  if (!core_) return 0;
  if (!includeLoops) return static_cast<float>(core_->duration);
  if (core_->loops < 0) return std::numeric_limits<float>::infinity();
  // The delay is left out: 2 seconds for 3 loops gives 6, whatever the delay.
  return static_cast<float>(core_->duration * core_->loops);
}

bool TweenHandle::Controllable(const char* what) const {
  if (!core_) return false;
  if (!core_->parent) return true;
  Debug::LogWarning(fmt::format("Tween.{}: ignored on a tween inside a sequence", what));
  return false;
}

void TweenHandle::Kill(bool complete) {
  if (Controllable("Kill")) core_->Kill(complete);
}

void TweenHandle::Complete() {
  if (Controllable("Complete") && !core_->killed && core_->loops >= 0) core_->Goto(core_->FullDuration());
}

void TweenHandle::Pause() {
  if (Controllable("Pause")) core_->playing = false;
}

void TweenHandle::Play() {
  if (Controllable("Play")) core_->playing = true;
}

Tweener<float> Tweens::ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter,
                               float alpha, float duration) {
  return To<float>([getter] { return getter().a; },
                   [getter, setter](const float& a) {
                     // Fetches the colour afresh so that changes made elsewhere to its other
                     // channels survive.
                     Color c = getter();
                     c.a = a;
                     setter(c);
                   },
                   alpha, duration);
}

::Sequence Tweens::Sequence() {
  auto c = std::make_shared<hw_tween::SequenceCore>();
  hw_tween::Register(c);
  return ::Sequence(c);
}
