#pragma once

#include <initializer_list>
#include <vector>

// Tangents are slopes (value per unit of time). An infinite tangent on either side of a segment
// makes it a step that holds the left key's value.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

// Cubic Hermite curve through keys; clamps outside the key range.
class AnimationCurve {
 public:
  // Sorted by time. AddKey and the constructor keep that order; code editing `keys` directly
  // must keep it too.
  std::vector<Keyframe> keys;

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> initial);

  // 0 for an empty curve, the key's value for a single key.
  float Evaluate(float time) const;

  // Inserts in time order and returns the new index, or -1 when a key already sits at that time.
  // The (time, value) form gives the key the slope between its neighbours.
  int AddKey(float time, float value);
  int AddKey(Keyframe key);

  int length() const { return static_cast<int>(keys.size()); }

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
};
