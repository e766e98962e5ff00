#pragma once
// Small value records for ranges set in data.
#include <cstdint>

template <class T>
class Reflector;

struct MinMax {
  float min = 0;
  float max = 0;
  static void Reflect(Reflector<MinMax>& r);
  // min at 0, max at 1; v is clamped to 0..1.
  float Lerped(float lerpValue) const;
  // max at 0, min at 1.
  float ReverseLerped(float lerpValue) const;
  float Random() const;  // both ends included
};

struct MinMaxInt {
  std::int32_t min = 0;
  std::int32_t max = 0;
  static void Reflect(Reflector<MinMaxInt>& r);
  std::int32_t Random() const;  // both ends included
};
