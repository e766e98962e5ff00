/*
 * Evaluates and builds keyframe curves. Every lookup is a binary search over the keys, so their
 * time order is what both Evaluate and AddKey depend on. The factory functions differ only in the
 * tangents they store; the shape itself comes from the Hermite blend in Evaluate.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> initial) : keys(initial) {
  // Stable, so keys given with the same time stay in the order they were listed.
  std::stable_sort(keys.begin(), keys.end(), EarlierKey);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  // Returning here and on the next line leaves a time strictly inside the range, so the search
  // below finds a key on both sides.
  if (!(time > keys.front().time)) return keys.front().value;  // also catches NaN
  if (time >= keys.back().time) return keys.back().value;

  // First key strictly after `time`; the one before it is at or before `time`.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k0 = *(next - 1);
  const Keyframe& k1 = *next;
  // Must come before the blend: at s = 0 the tangent weight is 0, and 0 times infinity would give
  // NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  // Above zero even with duplicate key times, because k0.time <= time < k1.time.
  const float dt = k1.time - k0.time;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Weights of the two values and two tangents. Tangents are slopes per unit of time, so they are
  // scaled by dt to fit s. With flat tangents, values 0 and 10 and s = 0.25, h01 is 0.15625 and
  // the result 1.5625.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

int AnimationCurve::AddKey(Keyframe key) {
  const auto pos = std::lower_bound(keys.begin(), keys.end(), key, EarlierKey);
  if (pos != keys.end() && pos->time == key.time) return -1;
  const auto index = pos - keys.begin();
  keys.insert(pos, key);
  return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
  // Inserted first with flat tangents; the neighbours are then read from the grown vector, as
  // insertion can move its storage.
  const int index = AddKey(Keyframe(time, value));
  if (index < 0) return index;
  const size_t i = static_cast<size_t>(index);
  const Keyframe* prev = i > 0 ? &keys[i - 1] : nullptr;
  const Keyframe* next = i + 1 < keys.size() ? &keys[i + 1] : nullptr;
  float slope = 0.0f;
  // Between two neighbours the new value plays no part: adding a key at 1 between (0, 0) and (2,
  // 4) gives slope 2. The neighbours' own tangents stay as they were.
  if (prev && next)
    slope = (next->value - prev->value) / (next->time - prev->time);
  else if (prev)
    slope = (value - prev->value) / (time - prev->time);
  else if (next)
    slope = (next->value - value) / (next->time - time);
  keys[i].inTangent = keys[i].outTangent = slope;
  return index;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  // With both inner tangents equal to the slope of the chord, the cubic reduces to a straight
  // line.
  return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
  // The two-argument keys have zero tangents, so the curve leaves and arrives flat.
  return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, value)};
  return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}
