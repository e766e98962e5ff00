/*
 * Drives single tweens frame by frame and checks easing curves, delays, loops, kills, time scaling
 * and what ends a tween from outside. A test starts a tween on an object, advances the clock with
 * Steps and compares the property and callback counters with values worked out by hand. Tween
 * handles are kept after the tween has ended, because IsActive can still be asked of them.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/MaterialTweens.h"
#include "engine/tween/TransformTweens.h"
#include "support/EngineFixture.h"

namespace {

constexpr double kStep = 0.25;  // exact in binary, so loop ends land on frames

struct EaseCase {
  Ease ease;
  float t;
  float expected;  // from the standard (Penner) easing equations
};

TEST(EaseTest, ValuesAtPointsMatchTheStandardEquations) {
  // Back and Elastic are expected to leave the range 0 to 1, as OutBack does at 0.5. In and Out
  // curves mirror each other: InBounce at 0.5 is 1 - 0.765625 = 0.234375.
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.75f, 0.96875f}, {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.13397460f},   {Ease::OutCirc, 0.5f, 0.86602540f},
      {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.09968184f}, {Ease::InOutBack, 0.8f, 1.09255566f},
      {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.25f, 0.91161165f},
      {Ease::InOutElastic, 0.3f, 0.02393889f}, {Ease::InOutElastic, 0.7f, 0.97606111f},
      {Ease::InBounce, 0.5f, 0.234375f},   {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.9f, 0.988125f},  {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-6f) << EnumName(c.ease) << " at " << c.t;
  // Walks the enum by number up to InOutBounce, so an ease declared after it would not be covered.
  // Curves must start at 0 and end at 1, or a tween would jump at its ends.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-6f) << EnumName(static_cast<Ease>(e));
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-6f) << EnumName(static_cast<Ease>(e));
  }
}

class TweenTest : public EngineTest {
 protected:
  Transform* NewTransform(const char* name = "T") { return GameObject::Create(name)->transform(); }
  void Steps(int n) { Frames(n, kStep); }
};

TEST_F(TweenTest, MovesOnTheGameClockAfterItsDelayFromWhereItThenIs) {
  Transform* t = NewTransform();
  int completed = 0;
  // Delay and move together take 1.5 s, or six steps. The start value is read when the delay ends,
  // not at this call.
  auto tw = DOMoveX(t, 10, 1).SetDelay(0.5f).OnComplete([&] { ++completed; });
  Steps(1);
  t->SetPosition({2, 1, 0});  // moved during the delay: the tween starts from here
  Steps(1);
  EXPECT_FLOAT_EQ(t->position().x, 2);
  Steps(1);  // 0.25 s into the move, default ease
  EXPECT_NEAR(t->position().x, 2 + 8 * EaseValue(kDefaultEase, 0.25f), 1e-4);
  EXPECT_FLOAT_EQ(t->position().y, 1);
  Steps(3);
  EXPECT_FLOAT_EQ(t->position().x, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tw.IsActive());
  Steps(2);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, YoyoAndRestartLoopsFrameByFrame) {
  struct Case {
    LoopType type;
    std::vector<float> scales;  // local scale x after each step of 0.25 s
  } cases[] = {
      {LoopType::Yoyo, {1.25f, 1.5f, 1.75f, 2, 1.75f, 1.5f, 1.25f, 1, 1.25f, 1.5f, 1.75f, 2, 2}},
      {LoopType::Restart, {1.25f, 1.5f, 1.75f, 1, 1.25f, 1.5f, 1.75f, 1, 1.25f, 1.5f, 1.75f, 2, 2}},
  };
  // Four steps make a loop. Yoyo ends at 2 because three is an odd count. Restart shows 1 at steps
  // 4 and 8, the start of the next loop, but 2 at step 12, since none follows. Step 13 checks that
  // the end value holds.
  for (const auto& c : cases) {
    World::Reset();
    Transform* t = NewTransform();
    int steps = 0, completed = 0;
    DOScale(t, 2, 1).SetEase(Ease::Linear).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
      ++completed;
    });
    for (size_t i = 0; i < c.scales.size(); ++i) {
      Steps(1);
      EXPECT_NEAR(t->localScale().x, c.scales[i], 1e-5) << EnumName(c.type) << " step " << i + 1;
    }
    EXPECT_EQ(steps, 3) << EnumName(c.type);
    EXPECT_EQ(completed, 1) << EnumName(c.type);
  }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoing) {
  Transform* t = NewTransform();
  t->SetLocalScale(Vector3::one * 0.8f);
  auto tw = DOScale(t, 0.9f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  Frames(60 * 8 + 1);  // just past ten half-cycles of 0.8 s at 60 frames per second
  EXPECT_TRUE(tw.IsPlaying());
  // An even number of half-cycles ends back at 0.8. The frame beyond 8 s adds only about 0.0001,
  // as the sine ease is flat near its ends.
  EXPECT_NEAR(t->localScale().x, 0.8f, 1e-3);
  EXPECT_EQ(tw.CompletedLoops(), 10);
}

TEST_F(TweenTest, KillStopsMidWayOrCompletes) {
  for (bool complete : {false, true}) {
    World::Reset();
    Transform* t = NewTransform();
    int completed = 0, killed = 0;
    auto tw = DOMoveX(t, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Transform* o = NewTransform("Other");
    DOScale(o, 3, 1);
    Steps(2);
    EXPECT_FLOAT_EQ(t->position().x, 5);
    // Only the tween on t is counted. With complete set, x jumps from 5 to 10 and OnComplete runs;
    // OnKill runs in both cases.
    EXPECT_EQ(Tweens::Kill(t, complete), 1);
    Steps(4);
    EXPECT_FLOAT_EQ(t->position().x, complete ? 10 : 5);
    EXPECT_EQ(completed, complete ? 1 : 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_FLOAT_EQ(o->localScale().x, 3) << "the other tween ran to its end";
  }
}

TEST_F(TweenTest, ScaledTweenFreezesAtTimeScaleZeroUnscaledOneRuns) {
  Transform* scaled = NewTransform("Scaled");
  Transform* unscaled = NewTransform("Unscaled");
  DOMoveX(scaled, 10, 1).SetEase(Ease::Linear);
  DOMoveX(unscaled, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
  // Two steps at scale 0 give the scaled tween no time and the unscaled one 0.5 s. One step at
  // scale 2 then adds 0.5 s and 0.25 s, for 5 and 7.5.
  Time::timeScale = 0;
  Steps(2);
  EXPECT_FLOAT_EQ(scaled->position().x, 0);
  EXPECT_FLOAT_EQ(unscaled->position().x, 5);
  Time::timeScale = 2;
  Steps(1);
  EXPECT_FLOAT_EQ(scaled->position().x, 5);
  EXPECT_FLOAT_EQ(unscaled->position().x, 7.5f);
}

TEST_F(TweenTest, TweenOnADestroyedObjectStopsQuietly) {
  std::vector<std::string> lines;
  Debug::SetSink([&](LogType, const std::string& s) { lines.push_back(s); }, true);
  GameObject* go = GameObject::Create("Doomed");
  Transform* t = go->transform();
  int calls = 0;
  // The tweens are tied to the object in three ways: through its transform, through SetTarget, and
  // through a tween nested in a sequence. Neither OnComplete nor OnKill may run once it is
  // destroyed.
  auto move = DOMove(t, {5, 5, 5}, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  float value = 0;
  auto generic = Tweens::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1, 1)
                     .SetTarget(go);
  auto seq = Tweens::Sequence();
  seq.Append(DOScale(t, 2, 1)).OnComplete([&] { ++calls; });
  Steps(1);
  Object::Destroy(go);
  Steps(6);
  Debug::ResetSink();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(generic.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // front() is evaluated only when the expectation fails, so it is not called on an empty vector.
  EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(TweenTest, RotationsTakeTheShorterWayRound) {
  // Second row: 270 is reached as -90, so halfway is -45. Third row: 170 to -170 is 20 degrees
  // through 180, not 340 back.
  struct Case {
    Vector3 from, to, halfway;
  } cases[] = {
      {{0, 0, 10}, {0, 0, -20}, {0, 0, -5}},
      {{0, 0, 0}, {0, 270, 0}, {0, -45, 0}},
      {{0, 170, 0}, {0, -170, 0}, {0, 180, 0}},
  };
  for (const auto& c : cases) {
    Transform* t = NewTransform();
    t->SetLocalEulerAngles(c.from);
    DOLocalRotate(t, c.to, 1).SetEase(Ease::Linear);
    Steps(2);
    // Compares the angle between rotations, because one rotation can be written with different
    // Euler angles.
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(c.halfway)), 0.01f)
        << c.from.y << "," << c.from.z << " -> " << c.to.y << "," << c.to.z;
    Steps(2);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(c.to)), 0.01f);
  }
}

TEST_F(TweenTest, MaterialFadeStopsWhenTheMaterialIsReleased) {
  auto m = Material::Create("Hand");
  auto fade = DOFade(m, 0, 1).SetEase(Ease::Linear);
  Steps(2);
  EXPECT_FLOAT_EQ(m->color.a, 0.5f);
  EXPECT_FLOAT_EQ(m->color.r, 1);
  // Drops the test's own reference halfway; at 0.75 s the 1 s fade would otherwise still be
  // active.
  m.reset();
  Steps(1);
  EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, SceneUnloadEndsTweensTiedToNothing) {
  Write("scenes/next.json", R"({"objects": []})");
  float loose = 0;
  // Without SetTarget the tween has no object to follow. Both tweens last 10 s, so neither can
  // finish by itself within the three steps.
  auto untied = Tweens::To<float>([&] { return loose; }, [&](const float& v) { loose = v; }, 1, 10);
  GameObject* keeper = GameObject::Create("Keeper");
  Object::DontDestroyOnLoad(keeper);
  auto tied = DOMoveX(keeper->transform(), 1, 10);
  Steps(1);
  SceneManager::LoadScene("next");
  Steps(2);
  EXPECT_FALSE(untied.IsActive());
  EXPECT_TRUE(tied.IsActive());
}

}  // namespace
