/*
 * Produces random numbers, points and rotations from one shared generator state, g_state. Seeded
 * expands a seed into that state, Next advances it by one step, and the public functions shape the
 * raw 32-bit words into their ranges. Results depend on how many draws came before, so adding,
 * removing or reordering draws changes what a given seed yields afterwards.
 */
#include "engine/math/Random.h"

namespace {

// Must stay constexpr, since g_state is constinit and is initialised through it.
constexpr Random::State Seeded(std::uint32_t seed) {
  std::uint64_t s = seed;
  // Captures s by reference, so the second call continues from the first and a and b differ.
  auto splitmix64 = [&s] {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  const std::uint64_t a = splitmix64();
  const std::uint64_t b = splitmix64();
  Random::State st{static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                   static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
  if ((st.x | st.y | st.z | st.w) == 0) st.w = 1;  // xorshift never leaves the zero state
  return st;
}

constexpr std::uint32_t kDefaultSeed = 0x2545F491u;
// constinit: usable from other files' static initialisers.
constinit Random::State g_state = Seeded(kDefaultSeed);

std::uint32_t Next() {
  // Computed from the old x before the words shift down; the new w is both the last state word and
  // the output.
  std::uint32_t t = g_state.x ^ (g_state.x << 11);
  g_state.x = g_state.y;
  g_state.y = g_state.z;
  g_state.z = g_state.w;
  g_state.w = g_state.w ^ (g_state.w >> 19) ^ t ^ (t >> 8);
  return g_state.w;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { g_state = Seeded(seed); }

Random::State Random::GetState() { return g_state; }

void Random::SetState(const State& state) {
  // An all-zero state would make Next return 0 forever.
  g_state = (state.x | state.y | state.z | state.w) == 0 ? Seeded(0) : state;
}

float Random::value() {
  // 24 bits fit a float exactly; dividing by 2^24 - 1 reaches both 0 and 1.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
  const float t = value();
  const float v = min * (1.0f - t) + max * t;  // exact at both ends
  // Rounding in the blend could land just outside the bounds; Min and Max also cover swapped
  // arguments.
  return Mathf::Clamp(v, Mathf::Min(min, max), Mathf::Max(min, max));
}

int Random::Range(int min, int max) {
  // Returns without drawing, so an empty range leaves the sequence where it was.
  if (max <= min) return min;
  // Widened before subtracting, because max - min can exceed the int range.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Lemire's multiply-and-reject: unbiased without a division in the common case.
  std::uint64_t product = static_cast<std::uint64_t>(Next()) * span;
  // The high 32 bits of product are the offset and the low 32 bits decide rejection. With span 6,
  // a draw of 0x90000000 gives 3.375 * 2^32, so the offset is 3.
  std::uint32_t low = static_cast<std::uint32_t>(product);
  if (low < span) {
    // Equals 2^32 mod span, 4 for a span of 6. It is always below span, so the modulo is needed
    // only when low is too.
    const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      product = static_cast<std::uint64_t>(Next()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

Vector3 Random::onUnitSphere() {
  // On a sphere, equal slices of z have equal area, so a uniform z with a uniform angle covers the
  // surface evenly.
  const float z = Range(-1.0f, 1.0f);
  const float phi = value() * 2.0f * Mathf::PI;
  const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
  return Vector3(r * std::cos(phi), r * std::sin(phi), z);
}

Vector3 Random::insideUnitSphere() {
  const Vector3 dir = onUnitSphere();
  // A draw of 0.125 gives radius 0.5, the ball holding one eighth of the volume.
  return dir * std::cbrt(value());  // cube root: uniform by volume
}

Vector2 Random::insideUnitCircle() {
  const float phi = value() * 2.0f * Mathf::PI;
  const float r = std::sqrt(value());  // square root: uniform by area
  return Vector2(r * std::cos(phi), r * std::sin(phi));
}

Quaternion Random::rotation() {
  // Shoemake's uniform unit quaternion.
  const float u1 = value();
  const float a = value() * 2.0f * Mathf::PI;
  const float b = value() * 2.0f * Mathf::PI;
  // s1 and s2 satisfy s1^2 + s2^2 = 1, so the four components already have unit length up to
  // rounding.
  const float s1 = std::sqrt(1.0f - u1);
  const float s2 = std::sqrt(u1);
  return Quaternion(s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)).normalized();
}
