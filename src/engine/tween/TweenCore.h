#pragma once
// The shared state behind tween handles: timing, loops, callbacks and target lifetime, and the
// timeline of a sequence. Game code uses the handles of Tween.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/EnumTraits.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

class Object;

// Restart jumps back to the start for every loop; Yoyo plays every other loop backwards.
enum class LoopType { Restart = 0, Yoyo = 1 };
HW_ENUM_NAMES(LoopType, {"Restart", 0}, {"Yoyo", 1})

namespace hw_tween {

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
inline Color Lerp(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
// Rotations take the shorter way round; overshooting eases overshoot the turn.
inline Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }

// What a tween handle shares with the tween system.
class Core {
 public:
  explicit Core(Ease e) : ease(e) {}
  virtual ~Core() = default;

  // Settings.
  double duration = 0;  // of one loop
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease;
  std::shared_ptr<const AnimationCurve> curve;  // replaces the ease when set
  bool unscaled = false;

  // Target: identity for Kill(target), and how its lifetime is known.
  enum class Life { None, Object, Owner };
  Life life = Life::None;
  const void* targetId = nullptr;
  Ref<Object> targetObject;
  std::weak_ptr<const void> targetOwner;

  std::function<void()> onComplete, onStepComplete, onUpdate, onKill;

  // State.
  bool killed = false;
  bool completed = false;
  bool playing = true;
  bool started = false;  // start values read
  double elapsed = 0;    // seconds since the tween was started, delay included
  int completedLoops = 0;
  int64_t createdFrame = 0;
  Core* parent = nullptr;  // the sequence that drives this tween

  double FullDuration() const;  // delay + all loops (infinite when endless)
  bool TargetAlive() const;
  Core* Root();

  virtual bool AnyTargetDead() const { return !TargetAlive(); }
  virtual bool Touches(const void* id) const { return id && targetId == id; }
  virtual bool HasAnyTarget() const { return life != Life::None; }

  // Moves to `e` seconds after the start (delay included): applies the value and runs the
  // callbacks that fall due. Parents may move a nested tween backwards.
  void Goto(double e);
  // Back to the start of the first loop (start values are kept).
  virtual void Rewind();
  void Kill(bool complete);
  void KillQuietly() { MarkKilled(); }
  virtual void ClearCallbacks();

 protected:
  virtual void Startup() {}
  // Places the tween at `position` seconds into one loop (0..duration).
  virtual void ApplyAt(double position) = 0;
  virtual void OnLoopRestart() {}
  virtual void MarkKilled() { killed = true; }
  // Eased progress 0..1 (may overshoot) at `position` seconds into a loop.
  float Progress(double position) const;

 private:
  void ApplyLoop(int loop, double local);
};

template <class T>
class ValueCore final : public Core {
 public:
  ValueCore() : Core(kDefaultEase) {}
  std::function<T()> getter;
  std::function<void(const T&)> setter;
  T start{};
  T end{};
  bool hasStart = false;

  void ClearCallbacks() override {
    Core::ClearCallbacks();
    getter = nullptr;
    setter = nullptr;
  }

 protected:
  void Startup() override {
    if (!hasStart) start = getter();
  }
  void ApplyAt(double position) override {
    if (!TargetAlive()) {
      Root()->KillQuietly();
      return;
    }
    setter(Lerp(start, end, Progress(position)));
  }
};

class SequenceCore final : public Core {
 public:
  SequenceCore() : Core(Ease::Linear) {}
  ~SequenceCore() override;
  struct Entry {
    double at = 0;
    std::shared_ptr<Core> tween;     // or
    std::function<void()> callback;
  };
  std::vector<Entry> entries;  // by start time, in insertion order among equal times
  double lastTweenAt = 0;

  bool Add(double at, const std::shared_ptr<Core>& t);
  void AddCallback(double at, std::function<void()> fn);
  void AddInterval(double seconds);
  bool Open(const char* what) const;  // still accepts content (logs why not)

  bool AnyTargetDead() const override;
  bool Touches(const void* id) const override;
  bool HasAnyTarget() const override;
  void Rewind() override;
  void ClearCallbacks() override;

 protected:
  void ApplyAt(double position) override;
  void OnLoopRestart() override;
  void MarkKilled() override;

 private:
  void Insert(Entry e);
  void Navigate(double from, double to);
  void RewindChildren();
  double pos_ = -1;  // where the timeline was last placed; -1 before its start
};

void Register(const std::shared_ptr<Core>& core);
void TieToObject(Core& core, const Object* target);
void TieToOwner(Core& core, const void* id, std::weak_ptr<const void> owner);
bool Retimable(const Core& core, const char* what);  // false (with a warning) when nested
void Call(const std::function<void()>& fn);

}  // namespace hw_tween
