/*
 * Plays nested tweens and callbacks along one timeline. Entries are kept sorted by start time, and
 * they can be added only until the sequence has begun. ApplyAt converts a position into a time on
 * that line, and Navigate moves the entries from the previous time to the new one, forwards or
 * backwards. Nested tweens point back at their sequence with a plain pointer, which the destructor
 * clears. The Sequence methods at the end forward to the core and do nothing when there is none.
 */
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"

namespace hw_tween {

SequenceCore::~SequenceCore() {
  for (auto& e : entries)  // handles to nested tweens may outlive their sequence
    if (e.tween) {
      e.tween->KillQuietly();
      e.tween->parent = nullptr;
    }
}

bool SequenceCore::Open(const char* what) const {
  if (killed) return false;
  if (!started && elapsed == 0) return true;
  Debug::LogWarning(fmt::format("Sequence.{}: ignored, the sequence is already playing", what));
  return false;
}

void SequenceCore::Insert(Entry e) {
  // upper_bound places a new entry after those with an equal time, so entries that start together
  // keep the order in which they were added.
  auto it = std::upper_bound(entries.begin(), entries.end(), e.at,
                             [](double at, const Entry& x) { return at < x.at; });
  entries.insert(it, std::move(e));
}

bool SequenceCore::Add(double at, const std::shared_ptr<Core>& t) {
  if (!t || !Open("Append")) return false;
  // Walks from this sequence up through its parents, since adding any of them would close a loop
  // and make the recursive calls endless.
  for (Core* p = this; p; p = p->parent)
    if (p == t.get()) {
      Debug::LogWarning("Sequence: a sequence cannot contain itself");
      return false;
    }
  if (t->parent || t->started || t->elapsed > 0 || t->killed) {
    Debug::LogWarning("Sequence: only a fresh tween that is in no other sequence can be added");
    return false;
  }
  if (t->loops < 0) {
    Debug::LogWarning("Sequence: a tween with endless loops plays once inside a sequence");
    t->loops = 1;
  }
  t->parent = this;
  at = std::max(0.0, at);
  lastTweenAt = at;
  // With a duration of 2, appending a 3 second tween starts it at 2 and gives 5. Joining a 4
  // second one also starts at 2 and gives 6.
  duration = std::max(duration, at + t->FullDuration());
  Insert(Entry{at, t, nullptr});
  return true;
}

void SequenceCore::AddCallback(double at, std::function<void()> fn) {
  if (!fn || !Open("AppendCallback")) return;
  at = std::max(0.0, at);
  duration = std::max(duration, at);
  Insert(Entry{at, nullptr, std::move(fn)});
}

void SequenceCore::AddInterval(double seconds) {
  if (!Open("AppendInterval") || seconds <= 0) return;
  // An interval is no entry, just extra length: the next Append starts later, while Join still
  // uses the start of the last added tween.
  duration += seconds;
}

bool SequenceCore::AnyTargetDead() const {
  if (!TargetAlive()) return true;
  for (const auto& e : entries)
    if (e.tween && e.tween->AnyTargetDead()) return true;
  return false;
}

bool SequenceCore::Touches(const void* id) const {
  if (Core::Touches(id)) return true;
  for (const auto& e : entries)
    if (e.tween && e.tween->Touches(id)) return true;
  return false;
}

bool SequenceCore::HasAnyTarget() const {
  if (Core::HasAnyTarget()) return true;
  for (const auto& e : entries)
    if (e.tween && e.tween->HasAnyTarget()) return true;
  return false;
}

void SequenceCore::RewindChildren() {
  // Latest first, so that of several tweens on one value the earliest start value wins.
  for (size_t i = entries.size(); i-- > 0;)
    if (entries[i].tween) entries[i].tween->Rewind();
  // A position before 0 lets a callback at time 0 fire on the next move, as Navigate excludes its
  // starting point.
  pos_ = -1;
}

void SequenceCore::Rewind() {
  if (started) RewindChildren();
  pos_ = -1;
  elapsed = 0;
  completedLoops = 0;
  completed = false;
}

void SequenceCore::OnLoopRestart() { RewindChildren(); }

void SequenceCore::MarkKilled() {
  killed = true;
  for (auto& e : entries)
    if (e.tween) e.tween->KillQuietly();
}

void SequenceCore::ClearCallbacks() {
  Core::ClearCallbacks();
  for (auto& e : entries) {
    e.callback = nullptr;
    if (e.tween) e.tween->ClearCallbacks();
  }
}

void SequenceCore::ApplyAt(double position) {
  double to = duration > 0 ? Progress(position) * duration : 0.0;
  to = std::clamp(to, 0.0, duration);
  const double from = pos_;
  pos_ = to;
  Navigate(from, to);
}

void SequenceCore::Navigate(double from, double to) {
  if (to >= from) {
    // killed is tested on each step because a callback or nested tween may end the sequence
    // midway.
    for (size_t i = 0; i < entries.size() && !killed; ++i) {
      const Entry& e = entries[i];
      if (!e.tween) {
        // The start is excluded and the end included, so a callback at 1.0 fires on the step 0.9
        // to 1.0 and not again on 1.0 to 1.1.
        if (from < e.at && e.at <= to) Call(e.callback);
        continue;
      }
      const double full = e.tween->FullDuration();
      const double end = e.at + full;
      // Skips tweens that have not begun by the new time or had already finished at the old one.
      if (to < e.at || from >= end) continue;
      // At or past its end: exactly its full length, so rounding never leaves it unfinished.
      e.tween->Goto(to >= end ? full : to - e.at);
    }
    return;
  }
  // Backwards, later entries go first and the bounds swap: a callback at 1.0 fires on 1.2 to 1.0,
  // but not on 1.0 to 0.8.
  for (size_t i = entries.size(); i-- > 0 && !killed;) {
    const Entry& e = entries[i];
    if (!e.tween) {
      if (to <= e.at && e.at < from) Call(e.callback);
      continue;
    }
    const double end = e.at + e.tween->FullDuration();
    if (from <= e.at || to >= end) continue;
    e.tween->Goto(to - e.at);
  }
}

}  // namespace hw_tween

Sequence& Sequence::Append(const TweenHandle& t) {
  // The current duration includes trailing intervals, so the tween starts after them.
  if (seq()) seq()->Add(seq()->duration, t.core());
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& t) {
  if (seq()) seq()->Add(seq()->lastTweenAt, t.core());
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& t) {
  if (seq()) seq()->Add(atSeconds, t.core());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (seq()) seq()->AddInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (seq()) seq()->AddCallback(seq()->duration, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (seq()) seq()->AddCallback(atSeconds, std::move(fn));
  return *this;
}
