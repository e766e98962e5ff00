/*
 * Checks the scalar helpers in Mathf against small tables of inputs and hand-computed results.
 * Each test walks its table and streams the input into the failure message, so a broken row can be
 * found without a debugger. Properties that can be evaluated at compile time, such as result types
 * for mixed arguments, are held by static_assert and fail the build instead of the run. The
 * damping test differs: it feeds position and velocity back in frame after frame and checks the
 * whole path.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/math/Mathf.h"

namespace {

struct Case3 {
  float a, b, expected;
};

TEST(Mathf, PingPongAndRepeat) {
  // The wave rises to the length and falls back, so its period is twice the length. For t = 3.2
  // and length 1, 3.2 mod 2 is 1.2, which lies 0.2 past the peak and gives 0.8. Negative t follows
  // the same wave: -1 with length 3 wraps to 5 and gives 1.
  const Case3 pingPong[] = {{0, 1, 0},   {0.5f, 1, 0.5f}, {1, 1, 1},  {1.5f, 1, 0.5f}, {2, 1, 0},
                            {2.5f, 1, 0.5f}, {3.2f, 1, 0.8f}, {4, 3, 2}, {-1, 3, 1}};
  for (const auto& c : pingPong) EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << "t=" << c.a;

  // The result lies in [0, length), also for negative t. -10 with 360 gives 350, where std::fmod
  // would give -10, and 4 with 2 gives 0 because the length itself is excluded.
  const Case3 repeat[] = {{5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}, {4, 2, 0}, {370, 360, 10}, {-10, 360, 350}, {0, 5, 0}};
  for (const auto& c : repeat) EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-4f) << "t=" << c.a;
}

TEST(Mathf, RoundsHalfToEven) {
  // Ties go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2. Rounding with floor(x +
  // 0.5) would turn 2.5 into 3 and fail here.
  const struct {
    float in;
    int rounded, floor, ceil;
  } cases[] = {{0.5f, 0, 0, 1},   {1.5f, 2, 1, 2},    {2.5f, 2, 2, 3},  {-0.5f, 0, -1, 0},
               {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {3.5f, 4, 3, 4}, {0.49f, 0, 0, 1},
               {0.51f, 1, 0, 1},  {-0.51f, -1, -1, 0}, {7.0f, 7, 7, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.rounded) << c.in;
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.rounded)) << c.in;
    EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
    EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
  }
  // Out of range saturates instead of being undefined.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would give a wider type.
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), -2147483647 - 1);
}

TEST(Mathf, Approximately) {
  // The tolerance grows with the operands: at 1e6 a gap of 0.5 passes and 2 fails, while at 1 a
  // gap of 1e-5 already fails. Near zero a tiny floor remains, enough for 1e-44 but not for 1e-6.
  const struct {
    float a, b;
    bool equal;
  } cases[] = {{1, 1 + 1e-7f, true},  {1, 1.00001f, false},     {0, 0, true},
               {0, 1e-44f, true},     {0, 1e-6f, false},        {1e6f, 1e6f + 0.5f, true},
               {1e6f, 1e6f + 2, false}, {-3, -3 - 2e-6f, true}, {-3, 3, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    // Swapping the arguments must not change the answer.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a;
  }
}

TEST(Mathf, MoveTowards) {
  // A step larger than the distance lands on the target. A negative maxDelta moves away from it,
  // so 0 towards 10 by -1 gives -1.
  const struct {
    float current, target, maxDelta, expected;
  } cases[] = {{0, 10, 3, 3}, {0, 10, 20, 10}, {5, -5, 2, 3}, {1, 1, 0, 1}, {0, 10, -1, -1}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected) << c.current << "->" << c.target;
}

TEST(Mathf, Angles) {
  // Differences take the short way round, and a half turn comes out as +180, not -180. 0 to 540 is
  // one full turn plus 180.
  const Case3 delta[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180}, {720, 45, 45}};
  for (const auto& c : delta) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << "->" << c.b;
  // The result is not wrapped back into 0..360: 350 plus half of the 20 degree difference is 360.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370, 1e-4f);  // t clamped
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
  // Once the step covers the remaining 20 degrees the target comes back as given, 10 and not 370.
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10, 1e-4f);
}

TEST(Mathf, ClampLerpAndMixedArguments) {
  // One float among int arguments must make the result float; otherwise 0.5f would be cut to 0.
  static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5f, 0, 1)), float>);
  static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0, 3)), int>);
  static_assert(std::is_same_v<decltype(Mathf::Max(0, 1.5f)), float>);
  static_assert(Mathf::Clamp(5, 0, 3) == 3 && Mathf::Clamp(1.5f, 0, 1) == 1.0f && Mathf::Clamp(-2.0, 0, 1) == 0.0f);
  static_assert(Mathf::Min({3, 1, 2}) == 1 && Mathf::Max({3.0f, 7.5f, -1.0f}) == 7.5f);
  static_assert(Mathf::Min(std::initializer_list<float>{}) == 0.0f);
  static_assert(Mathf::Sign(0.0f) == 1.0f && Mathf::Sign(-2.0f) == -1.0f);
  // Zero needs its own check in the usual bit test, since 0 & (0 - 1) is 0 too.
  static_assert(Mathf::IsPowerOfTwo(1) && Mathf::IsPowerOfTwo(64) && !Mathf::IsPowerOfTwo(0) &&
                !Mathf::IsPowerOfTwo(12) && !Mathf::IsPowerOfTwo(-4));
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 1.5f), 20);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
  // An empty range yields 0 instead of dividing zero by zero.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  // With t = 0.25, 3t² - 2t³ is 0.1875 - 0.03125 = 0.15625, times 10.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
}

TEST(Mathf, SmoothDampSettlesWithoutOvershoot) {
  float v = 0, vel = 0;
  float previous = v;
  for (int frame = 0; frame < 300; ++frame) {
    // vel is both input and output, so the same variable has to be passed on each frame. 300
    // frames make 5 seconds, far longer than the 0.3 smooth time.
    v = Mathf::SmoothDamp(v, 10, vel, 0.3f, 1.0f / 60.0f);
    ASSERT_GE(v, previous);
    ASSERT_LE(v, 10.0f);
    previous = v;
  }
  EXPECT_NEAR(v, 10, 1e-3f);

  // Speed limit: in one second it cannot get much further than maxSpeed.
  v = 0, vel = 0;
  // This overload takes the speed limit before the time step. At 2 units per second for one second
  // the bound is 2, plus 0.05 of slack.
  for (int frame = 0; frame < 60; ++frame) v = Mathf::SmoothDamp(v, 10, vel, 0.3f, 2.0f, 1.0f / 60.0f);
  EXPECT_GT(v, 1.0f);
  EXPECT_LE(v, 2.05f);

  // No time passed: nothing moves (and nothing divides by zero).
  vel = 1;
  EXPECT_EQ(Mathf::SmoothDamp(3, 3, vel, 0.3f, 0.0f), 3);
  EXPECT_EQ(vel, 1);
}

}  // namespace
