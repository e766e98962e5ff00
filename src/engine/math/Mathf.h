/*
 * Scalar maths for float and int: limits, interpolation, angle wrapping, a damped spring and
 * rounding. Nothing here keeps state; the spring's velocity belongs to the caller, who must pass
 * the same variable on every call. The helpers build on each other: the clamped blends use
 * Clamp01, the angle functions use Repeat, and the conversions to int end in ToIntSaturated.
 * Functions that call into <cmath> are not constexpr.
 */
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace mathf_detail {
// Mixed int/float calls (Clamp(speed, 0, 10)) resolve to the float version, as game code expects;
// without this the int and float overloads would be ambiguous.
template <class... T>
concept MixedWithFloat = (std::is_arithmetic_v<T> && ...) && (std::is_floating_point_v<T> || ...);

// float -> int that saturates instead of being undefined for NaN / out-of-range values.
constexpr int ToIntSaturated(float f) {
  // Only NaN is unequal to itself.
  if (!(f == f)) return 0;
  // This is 2^31, the first float above the int range, as 2147483647 has no exact float. The lower
  // test is strict because -2^31 is itself a valid int.
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (f < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

template <class T>
constexpr T Fold(std::initializer_list<T> values, bool min) {
  if (values.size() == 0) return T(0);
  T best = *values.begin();
  for (T v : values) best = min ? (v < best ? v : best) : (v > best ? v : best);
  return best;
}
}  // namespace mathf_detail

// Scalar helpers; all angles are degrees unless a name says otherwise (Sin, Cos, ... take radians).
struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // Smallest positive (denormal) float.
  static constexpr float Epsilon = 1.401298e-45f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
  static constexpr int Abs(int v) { return v < 0 ? -v : v; }
  // 1 for zero and positive values, -1 otherwise.
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  // A comparison with NaN is false, so b is returned: Min(NaN, 1) is 1 but Min(1, NaN) is NaN. Max
  // behaves the same way.
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  template <class A, class B>
    requires mathf_detail::MixedWithFloat<A, B>
  static constexpr float Min(A a, B b) { return Min(static_cast<float>(a), static_cast<float>(b)); }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }
  template <class A, class B>
    requires mathf_detail::MixedWithFloat<A, B>
  static constexpr float Max(A a, B b) { return Max(static_cast<float>(a), static_cast<float>(b)); }
  // Empty lists give 0.
  static constexpr float Min(std::initializer_list<float> values) { return mathf_detail::Fold(values, true); }
  static constexpr float Max(std::initializer_list<float> values) { return mathf_detail::Fold(values, false); }
  static constexpr int Min(std::initializer_list<int> values) { return mathf_detail::Fold(values, true); }
  static constexpr int Max(std::initializer_list<int> values) { return mathf_detail::Fold(values, false); }

  // Expects min <= max. NaN fails both tests and comes back unchanged.
  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
  }
  template <class V, class A, class B>
    requires mathf_detail::MixedWithFloat<V, A, B>
  static constexpr float Clamp(V value, A min, B max) {
    return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
  }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where value sits between a and b, clamped to [0, 1]; 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }

  // Wraps t into the range from 0 to length. Rounding down handles negatives too: Repeat(-1, 360)
  // is -1 + 360 = 359. The clamp catches rounding errors that would land just outside. length must
  // not be 0.
  static float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  // Rises from 0 to length and falls back, over a period of twice the length. For t = 4 and length
  // 3 the wrapped t is 4, and 3 - |4 - 3| gives 2.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
  }
  // Shortest signed difference between two angles, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw difference of -340 wraps to 20. From 10 to 350 it is 340, which the
    // next line turns into -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }
  // Takes the short way round, and the result is not wrapped: halfway from 350 to 10 is 360, not
  // 0.
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

  // Never steps past the target; a negative maxDelta moves away from it.
  static constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach, the target is returned as given, which may be whole turns away from current.
    // Otherwise the result continues from current: 350 towards 30 by 15 gives 365.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
  }

  static constexpr bool Approximately(float a, float b) {
    // The tolerance grows with the values, about 0.001 near 1000. The small floor is needed for
    // two zeros, since 0 < 0 would call them different.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
  }

  static constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }

  // Critically damped spring towards target. The frame time is always passed in: the 5-argument
  // form is (current, target, velocity, smoothTime, deltaTime) with no speed limit.
  // A non-positive deltaTime leaves everything unchanged.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    // Keeps omega finite, and keeps maxChange from becoming infinity times 0, which is NaN, when
    // no speed limit is given.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: for x = 1 it gives about 0.3683 against 0.3679.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by shortening the gap the spring sees. With maxSpeed 10 and smoothTime 0.5 a
    // gap of 20 counts as 5, and target is moved to match, which is why the real one is saved
    // first.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // The two sides agree when the output lies beyond the target in the direction of travel: going
    // from 0 to 10, an output of 10.2 counts, and going from 5 to 0, so does -0.1. The output then
    // snaps to the target and the velocity becomes 0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {  // overshot
      output = originalTo;
      currentVelocity = (output - originalTo) / deltaTime;
    }
    return output;
  }
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
  }

  static float Sqrt(float f) { return std::sqrt(f); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float f) { return std::exp(f); }
  static float Log(float f) { return std::log(f); }
  // Change of base: the logarithm of f divided by that of the base.
  static float Log(float f, float base) { return std::log(f) / std::log(base); }
  static float Sin(float f) { return std::sin(f); }
  static float Cos(float f) { return std::cos(f); }
  static float Tan(float f) { return std::tan(f); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }

  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }
  // Halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2), whatever the FPU mode.
  static float Round(float f) {
    const float down = std::floor(f);
    const float frac = f - down;
    if (frac < 0.5f) return down;
    if (frac > 0.5f) return down + 1.0f;
    // Reached only on an exact half. For -2.5, down is -3, which is odd, so the result is -2.
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
  }
  // The conversions to int round first and then saturate, so NaN gives 0 and huge values give the
  // nearest int limit.
  static int FloorToInt(float f) { return mathf_detail::ToIntSaturated(std::floor(f)); }
  static int CeilToInt(float f) { return mathf_detail::ToIntSaturated(std::ceil(f)); }
  static int RoundToInt(float f) { return mathf_detail::ToIntSaturated(Round(f)); }

  // A power of two has a single bit set, which subtracting 1 clears: 8 & 7 is 0, but 6 & 5 is 4.
  // Testing for a positive value first rules out 0 and keeps value - 1 from overflowing.
  static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
};
