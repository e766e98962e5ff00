#pragma once

#include <cstdint>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

// The game's one random generator: xorshift128 seeded through splitmix64, so a seed gives the
// same integer sequence everywhere (derived trigonometric values follow the platform's libm).
// Starts from a fixed seed until InitState is called. Not thread-safe: main thread only.
class Random {
 public:
  // The four xorshift128 words; never all zero.
  struct State {
    std::uint32_t x, y, z, w;
    friend constexpr bool operator==(const State&, const State&) = default;
  };

  static void InitState(std::uint32_t seed);
  static State GetState();
  static void SetState(const State& state);  // an all-zero state is replaced by InitState(0)

  // Uniform in [0, 1], both ends included.
  static float value();
  // Uniform between min and max, both included; min > max is allowed.
  static float Range(float min, float max);
  // Uniform in [min, max); min when max <= min.
  static int Range(int min, int max);
  template <class A, class B>
    requires mathf_detail::MixedWithFloat<A, B>
  static float Range(A min, B max) { return Range(static_cast<float>(min), static_cast<float>(max)); }

  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();
  // Uniformly distributed rotation.
  static Quaternion rotation();

  Random() = delete;
};
