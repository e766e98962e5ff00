#pragma once
// Tweens: a value moving from where it is to a goal over time with an ease, optionally after a
// start delay and for several loops; sequences lay tweens, intervals and callbacks on one
// timeline.
//
//   DOMove(transform(), goal, 0.8f).OnComplete([this] { Arrive(); });
//   DOScale(bubble, 0.9f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//   Sequence s = Tweens::Sequence();
//   s.Append(DOLocalMoveX(hand, 3, 1).SetEase(Ease::InSine)).AppendInterval(0.5f).SetLoops(-1);
//
// Tweens advance after Update (and routines), by scaled game time unless SetUpdate(true). A
// tween starts moving in the frame after the one it was made in, and reads its start value when
// it begins (after its delay) unless From() gives one. A tween tied to an object (every
// transform tween, or SetTarget) stops quietly, without callbacks, once that object is
// destroyed; a tween tied to nothing is killed when the scene is unloaded. A finished tween is
// gone: its handle reads inactive.
//
// Settings (ease, delay, loops) go on a tween before it is added to a sequence; nested tweens
// are driven by their sequence and cannot be paused or killed on their own.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/tween/TweenCore.h"

// Control and state of any tween or sequence. An empty handle is inactive and ignores calls.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<hw_tween::Core> core) : core_(std::move(core)) {}

  // Running, paused or waiting for its delay; false once finished or killed.
  bool IsActive() const { return core_ && !core_->killed; }
  bool IsPlaying() const { return IsActive() && core_->Root()->playing; }
  bool IsComplete() const { return core_ && core_->completed; }
  float Duration(bool includeLoops = true) const;
  float Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0.0f; }
  int CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

  // Kill(true) first jumps to the end and runs the completion callbacks (not for endless loops).
  void Kill(bool complete = false);
  // Jumps to the end (no effect on endless loops).
  void Complete();
  void Pause();
  void Play();

  const std::shared_ptr<hw_tween::Core>& core() const { return core_; }

 protected:
  bool Controllable(const char* what) const;
  std::shared_ptr<hw_tween::Core> core_;
};

// Fluent settings shared by every handle type; each returns the handle itself.
template <class Self>
class TweenSetup : public TweenHandle {
 public:
  using TweenHandle::TweenHandle;

  Self& SetEase(Ease e) {
    if (core_) {
      core_->ease = e;
      core_->curve.reset();
    }
    return self();
  }
  // The curve maps progress 0..1 to eased progress.
  Self& SetEase(const AnimationCurve& curve) {
    if (core_) core_->curve = std::make_shared<const AnimationCurve>(curve);
    return self();
  }
  Self& SetDelay(float seconds) {
    if (core_ && hw_tween::Retimable(*core_, "SetDelay")) core_->delay = seconds > 0 ? seconds : 0;
    return self();
  }
  // loops -1: endless.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (core_ && hw_tween::Retimable(*core_, "SetLoops")) {
      core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
      core_->loopType = type;
    }
    return self();
  }
  // true: unscaled time (runs while the game is paused).
  Self& SetUpdate(bool unscaledTime) {
    if (core_) core_->unscaled = unscaledTime;
    return self();
  }
  // Kill(target) finds the tween by this object, and the tween stops when it is destroyed.
  Self& SetTarget(const Object* target) {
    if (core_) hw_tween::TieToObject(*core_, target);
    return self();
  }
  Self& OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return self();
  }
  // After every loop (the last one too).
  Self& OnStepComplete(std::function<void()> fn) {
    if (core_) core_->onStepComplete = std::move(fn);
    return self();
  }
  // Every frame the tween moves, after the value is set.
  Self& OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return self();
  }
  // When killed or finished; not when stopped by its target's destruction.
  Self& OnKill(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return self();
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// Any tween, whatever it moves.
class Tween : public TweenSetup<Tween> {
 public:
  Tween() = default;
  Tween(const TweenHandle& h) : TweenSetup(h.core()) {}
};

// A tween of one value of type T.
template <class T>
class Tweener : public TweenSetup<Tweener<T>> {
 public:
  Tweener() = default;
  explicit Tweener(std::shared_ptr<hw_tween::ValueCore<T>> c) : TweenSetup<Tweener<T>>(std::move(c)) {}

  // Starts from `start` instead of the value found when the tween begins; `setNow` puts the
  // value there at once.
  Tweener& From(const T& start, bool setNow = true) {
    if (auto* v = value(); v && !v->started && !v->killed) {
      v->start = start;
      v->hasStart = true;
      if (setNow && v->TargetAlive()) v->setter(start);
    }
    return *this;
  }
  T endValue() const { return value() ? value()->end : T{}; }

 private:
  hw_tween::ValueCore<T>* value() const { return static_cast<hw_tween::ValueCore<T>*>(this->core_.get()); }
};

// A timeline of tweens, intervals and callbacks. Content goes in before it starts playing (the
// frame after it was made).
class Sequence : public TweenSetup<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<hw_tween::SequenceCore> c) : TweenSetup(std::move(c)) {}

  // At the current end of the timeline.
  Sequence& Append(const TweenHandle& t);
  // At the same time as the previously added tween.
  Sequence& Join(const TweenHandle& t);
  Sequence& Insert(float atSeconds, const TweenHandle& t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

 private:
  hw_tween::SequenceCore* seq() const { return static_cast<hw_tween::SequenceCore*>(core_.get()); }
};

struct Tweens {
  // A tween of any value reached through a getter and a setter.
  template <class T>
  static Tweener<T> To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(const T&)>> setter, const T& end,
                       float duration) {
    auto c = std::make_shared<hw_tween::ValueCore<T>>();
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->end = end;
    c->duration = duration > 0 ? duration : 0;
    hw_tween::Register(c);
    return Tweener<T>(c);
  }
  // Only the alpha of a colour.
  static Tweener<float> ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter,
                                float alpha, float duration);

  static ::Sequence Sequence();

  // Every tween on `target` (sequences that move it included). Returns how many were killed.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(const void* target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object* target);
  static bool IsTweening(const void* target);
  static int ActiveCount();
};
