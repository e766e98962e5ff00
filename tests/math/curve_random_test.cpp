/*
 * Pins down curve evaluation and the random generator with known answers. The curve tests cover
 * interpolation, steps, key insertion and the factory functions. The random tests share a fixture
 * that saves the global generator state and puts it back; they seed the generator, or set its raw
 * state to force extreme draws, so each run sees the same numbers.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "MathExpect.h"

namespace {

TEST(AnimationCurve, HermiteBetweenKeysClampedOutside) {
  // Keys given out of order on purpose: the curve sorts them.
  const AnimationCurve curve{Keyframe(1, 1, 0, 0), Keyframe(0, 0, 0, 2), Keyframe(3, -1, -1, 5)};
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys[0].time, 0.0f);
  // Hand-computed: v = h00*v0 + h10*out0*dt + h01*v1 + h11*in1*dt.
  const struct {
    float t, value;
  } cases[] = {{-1, 0},       {0, 0},        {0.25f, 0.4375f}, {0.5f, 0.75f}, {1, 1},
               {2, 0.25f},    {2.5f, -0.40625f}, {3, -1},       {10, -1}};
  // At t = 0.5 the first segment gives 0.125 * 2 from the outgoing tangent plus 0.5 * 1 from the
  // next key, so 0.75. At t = 2, halfway through a segment two units long, the values 1 and -1
  // cancel and the incoming tangent leaves 0.125 * 2 = 0.25.
  for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f) << "t=" << c.t;
}

TEST(AnimationCurve, StepsEmptyAndSingleKey) {
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent on either side of a segment makes it a step: the left value holds until
  // the next key's time is reached. The first segment has it on the outgoing side, the second on
  // the incoming side.
  const AnimationCurve step{Keyframe(0, 2, 0, inf), Keyframe(1, 5, 0, 0), Keyframe(2, 9, inf, 0)};
  EXPECT_EQ(step.Evaluate(0.5f), 2.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
  EXPECT_EQ(step.Evaluate(1.99f), 5.0f);
  EXPECT_EQ(step.Evaluate(2.0f), 9.0f);

  EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  EXPECT_EQ(AnimationCurve{Keyframe(4, 7)}.Evaluate(-100), 7.0f);
  EXPECT_EQ(AnimationCurve{Keyframe(4, 7)}.Evaluate(100), 7.0f);
}

TEST(AnimationCurve, AddKeyAndFactories) {
  AnimationCurve curve{Keyframe(0, 0), Keyframe(2, 4)};
  EXPECT_EQ(curve.AddKey(1, 2), 1);
  // (4 - 0) / (2 - 0) = 2.
  EXPECT_EQ(curve.keys[1].inTangent, 2.0f);  // slope between its neighbours
  EXPECT_EQ(curve.keys[1].outTangent, 2.0f);
  EXPECT_EQ(curve.AddKey(Keyframe(-1, 3)), 0);
  EXPECT_EQ(curve.AddKey(Keyframe(5, 3)), 4);
  // A refused key changes nothing, so the length below is the two original keys plus three added
  // ones.
  EXPECT_EQ(curve.AddKey(2, 100), -1);  // a key already sits there
  ASSERT_EQ(curve.length(), 5);
  for (int i = 1; i < curve.length(); ++i) EXPECT_LT(curve.keys[i - 1].time, curve.keys[i].time);

  const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
  for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f}) EXPECT_NEAR(linear.Evaluate(t), 2 * t, 1e-5f);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(0.5f), 3.0f);
  // Equal start and end times would put two keys at one time, so only one is made.
  EXPECT_EQ(AnimationCurve::Linear(1, 5, 1, 9).length(), 1);
}

// Random keeps one global state, so without this restore a seed set here would affect later tests.
class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Random::GetState(); }
  void TearDown() override { Random::SetState(saved_); }

 private:
  Random::State saved_{};
};

TEST_F(RandomTest, SeedGivesTheSameSequenceEverywhere) {
  // Known answers from an independent implementation of splitmix64 + xorshift128.
  Random::InitState(12345);
  for (int expected : {82330, 733380, 824257, 569486, 97366, 334926}) EXPECT_EQ(Random::Range(0, 1000000), expected);
  Random::InitState(7);
  for (int expected : {30, 44, 39, 1, 0, -1}) EXPECT_EQ(Random::Range(-50, 50), expected);
  Random::InitState(99);
  for (float expected : {0.497891635f, 0.625251748f, 0.799513984f, 0.0688972514f})
    EXPECT_FLOAT_EQ(Random::value(), expected);

  Random::InitState(2024);
  std::vector<float> first;
  for (int i = 0; i < 8; ++i) first.push_back(Random::value());
  // Taken after eight draws, so restoring it must continue with the ninth and not start the
  // sequence again.
  const Random::State mid = Random::GetState();
  const float next = Random::value();
  Random::InitState(2024);
  for (float v : first) EXPECT_EQ(Random::value(), v);
  Random::SetState(mid);
  EXPECT_EQ(Random::value(), next);
  Random::InitState(2025);
  EXPECT_NE(Random::value(), first[0]);
}

TEST_F(RandomTest, FloatRangeIncludesBothEnds) {
  // xorshift128 returns w ^ (w >> 19) when x == 0, so these states force the extreme draws.
  Random::SetState({0, 1, 1, 0xFFFFE000u});
  EXPECT_EQ(Random::value(), 1.0f);
  // Set again because the previous draw advanced the state.
  Random::SetState({0, 1, 1, 0xFFFFE000u});
  EXPECT_EQ(Random::Range(2.0f, 5.0f), 5.0f);
  Random::SetState({0, 1, 1, 0});
  EXPECT_EQ(Random::Range(2.0f, 5.0f), 2.0f);

  Random::InitState(1);
  for (int i = 0; i < 10000; ++i) {
    const float v = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
    // Bounds given in reverse order are accepted and cover the same interval.
    const float swapped = Random::Range(3.0f, -3.0f);
    ASSERT_GE(swapped, -3.0f);
    ASSERT_LE(swapped, 3.0f);
  }
}

TEST_F(RandomTest, IntRangeExcludesMax) {
  Random::SetState({0, 1, 1, 0xFFFFE000u});  // the largest possible draw
  // Even the largest draw must stay below the maximum of 3.
  EXPECT_EQ(Random::Range(0, 3), 2);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);

  Random::InitState(3);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++seen[v];
  }
  // About 1000 of each are expected; the seed is fixed, so the result does not vary from run to
  // run.
  for (int count : seen) EXPECT_GT(count, 800);
  for (int i = 0; i < 100; ++i) {
    // The width of this range, 2^32 - 1, does not fit in an int, so a signed subtraction would
    // overflow.
    const int v = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    ASSERT_LT(v, std::numeric_limits<int>::max());
  }
}

TEST_F(RandomTest, GeometricSamples) {
  Random::InitState(11);
  for (int i = 0; i < 2000; ++i) {
    ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    // The small excess allows for rounding in the length of points close to the surface.
    ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-6f);
    ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
    const Quaternion q = Random::rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
}

}  // namespace
