/*
 * Interpolation and random picks for the range records, with the field lists for reflection.
 */
#include "game/addons/MinMax.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "engine/math/Random.h"
#include "game/addons/Range.h"

void MinMax::Reflect(Reflector<MinMax>& r) { r.Field("min", &MinMax::min).Field("max", &MinMax::max); }
float MinMax::Lerped(float v) const { return min + Mathf::Clamp01(v) * (max - min); }
// With min 2 and max 10, v = 0.25 gives 10 + 0.25 * -8 = 8, where Lerped gives 4.
float MinMax::ReverseLerped(float v) const { return max + Mathf::Clamp01(v) * (min - max); }
// The leading :: is needed because plain Random names this method here.
float MinMax::Random() const { return ::Random::Range(min, max); }

void MinMaxInt::Reflect(Reflector<MinMaxInt>& r) { r.Field("min", &MinMaxInt::min).Field("max", &MinMaxInt::max); }
std::int32_t MinMaxInt::Random() const {
  // The integer overload leaves out its upper bound: 1 and 3 become Range(1, 4), giving 1, 2 or 3.
  const std::int32_t v = ::Random::Range(min, max + 1);
  if (v > max) Debug::LogError("...");  // cannot happen with a sound generator; kept as a tripwire
  return v;
}

void Range::Reflect(Reflector<Range>& r) { r.Field("min", &Range::min).Field("max", &Range::max); }
float Range::RandomInRange() const { return ::Random::Range(min, max); }
