/*
 * Exercises the game's helper functions and the small components that go with them inside a
 * running engine. Scale animations are started by one call and then driven by stepping frames,
 * with a callback flag or counter telling when they finish, while random, colour, country and
 * direction helpers are checked directly on their results. Tests with random draws fix the seed
 * first, so that they repeat. The splash flag and the time scale are static, so the fixture puts
 * them back after each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Component.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/addons/Extensions.h"
#include "game/addons/MinMax.h"
#include "game/addons/PopUpEffect.h"
#include "game/addons/Range.h"
#include "game/addons/LookAtAssigner.h"
#include "game/addons/LookAtConstraint.h"
#include "game/monetization/events/ArgumentOutOfRange.h"
#include "game/ui/UIManager.h"
#include "support/EngineFixture.h"

using AddOns::Extensions;

namespace {

class ExtensionsTest : public EngineTest {
 protected:
  // Runs even when a test stops early on a failed ASSERT, so static values set by one test cannot
  // reach the next. The base class tears down last, after these are restored.
  void TearDown() override {
    UIManager::DisplayingSplashScreen = false;
    Time::timeScale = 1;
    EngineTest::TearDown();
  }
  Transform* Make(const char* name = "Obj") { return GameObject::Create(name)->transform(); }
};

TEST_F(ExtensionsTest, PopUpFromZeroOvershootsThenSettlesExactlyOnOne) {
  Transform* t = Make();
  t->SetLocalScale(Vector3(0.3f, 0.3f, 0.3f));
  bool done = false;
  Extensions::PopUp(t, 1.2f, 0.5f, 0, false, true, [&] { done = true; });
  // Checked before any frame runs: the call itself must set the scale to zero, or the object would
  // show at its old size for a moment.
  EXPECT_EQ(t->localScale(), Vector3::zero);
  float peak = 0;
  // The limit of 45 frames ends the loop even if the callback never comes, and the check on done
  // then reports it.
  for (int i = 0; i < 45 && !done; ++i) {
    Frames(1);
    peak = std::max(peak, t->localScale().x);
  }
  EXPECT_TRUE(done);
  // The scale is sampled once a frame and may step over the exact top, hence the tolerance.
  EXPECT_NEAR(peak, 1.2f, 0.02f);
  const Vector3 s = t->localScale();
  // Compared without tolerance, so the animation has to end by setting the scale to one and not
  // merely come close to it.
  EXPECT_TRUE(s.x == 1.0f && s.y == 1.0f && s.z == 1.0f);
}

// With the fifth argument true, the current scale of 2 is the size to return to, where the test
// above ended on 1.
TEST_F(ExtensionsTest, PopUpKeepingScaleUsesItAsBaseAndMissingObjectIsHarmless) {
  Transform* t = Make();
  t->SetLocalScale(Vector3(2, 2, 2));
  Extensions::PopUp(t, 1.5f, 0.2f, 0.1f, true, false);
  Frames(60);
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
  Extensions::PopUp(nullptr, 1.2f, 0.5f, 0, false, true);  // only a warning
}

TEST_F(ExtensionsTest, PopDownActivatesAnInactiveObjectAndDisablesOnlyWhenAsked) {
  struct Case {
    bool destroyOnDown, disableOnDown, activeAfter;
  };
  // With both flags set the object stays active, so disableOnDown takes effect only when
  // destroyOnDown is false. The transform is still read after 40 frames, which shows that the
  // object itself remains.
  for (const Case c : {Case{false, true, false}, Case{true, true, true}, Case{false, false, true}}) {
    Transform* t = Make();
    t->gameObject()->SetActive(false);
    bool done = false;
    Extensions::PopDown(t, 1.2f, 0.3f, 0, c.destroyOnDown, c.disableOnDown, [&] { done = true; });
    EXPECT_TRUE(t->gameObject()->activeSelf());
    Frames(40);
    EXPECT_TRUE(done);
    EXPECT_EQ(t->localScale(), Vector3::zero);
    EXPECT_EQ(t->gameObject()->activeSelf(), c.activeAfter) << c.destroyOnDown << c.disableOnDown;
  }
}

// Without the splash the call does nothing, not even the callback. With it, the callback has run
// and y is 1 by the time the call returns, with no frame stepped, while x and z keep their values.
TEST_F(ExtensionsTest, PopUpYActsOnlyWhileTheSplashShows) {
  Transform* t = Make();
  t->SetLocalScale(Vector3(2, 0, 3));
  t->gameObject()->SetActive(false);
  int calls = 0;
  Extensions::PopUpY(t, 1, 1, 0, false, false, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(t->localScale().y, 0);
  UIManager::DisplayingSplashScreen = true;
  Extensions::PopUpY(t, 1, 1, 0, false, false, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t->localScale(), Vector3(2, 1, 3));
  EXPECT_TRUE(t->gameObject()->activeSelf());
}

// Both ends are cut toward zero before drawing, and both can be drawn: 2.9 and 5.7 give 2 to 5,
// while -2.9 and -1.2 give -2 and -1, where rounding down would give -3 and -2. With hundreds of
// draws, missing one of so few values is practically impossible.
TEST_F(ExtensionsTest, RandomHelpersIncludeBothEndsAndTruncate) {
  Random::InitState(5);
  std::set<int> ints;
  for (int i = 0; i < 400; ++i) ints.insert(Extensions::RandomIntInVector2(Vector2(2.9f, 5.7f)));
  EXPECT_EQ(ints, (std::set<int>{2, 3, 4, 5}));
  std::set<int> negative;
  for (int i = 0; i < 400; ++i) negative.insert(Extensions::RandomIntInVector2(Vector2(-2.9f, -1.2f)));
  EXPECT_EQ(negative, (std::set<int>{-2, -1}));
  MinMaxInt mi{3, 4};
  std::set<int> picks;
  for (int i = 0; i < 200; ++i) picks.insert(mi.Random());
  EXPECT_EQ(picks, (std::set<int>{3, 4}));
  for (int i = 0; i < 200; ++i) {
    const float f = Extensions::RandomInVector2(Vector2(1, 2));
    EXPECT_TRUE(f >= 1 && f <= 2);
    const float r = Range{0.3f, 0.7f}.RandomInRange();
    EXPECT_TRUE(r >= 0.3f && r <= 0.7f);
  }
  const MinMax m{10, 20};
  // Between 10 and 20, a quarter of the way up is 12.5 and a quarter of the way back down is 17.5.
  // Factors are clamped to 0 and 1, so 3 gives 20 going up, and -1 gives 20 going down, which is
  // where that direction starts.
  EXPECT_FLOAT_EQ(m.Lerped(0.25f), 12.5f);
  EXPECT_FLOAT_EQ(m.Lerped(3), 20);
  EXPECT_FLOAT_EQ(m.ReverseLerped(0.25f), 17.5f);
  EXPECT_FLOAT_EQ(m.ReverseLerped(-1), 20);
}

TEST_F(ExtensionsTest, DonutPointsLieOnTheGroundPlaneBetweenTheRadii) {
  Random::InitState(9);
  for (int i = 0; i < 100; ++i) {
    const Vector3 p = Extensions::GetRandomInDonut(2, 3);
    EXPECT_NEAR(p.y, 0, 1e-5f);
    const float d = std::sqrt(p.x * p.x + p.z * p.z);
    // The small margin covers rounding in the square root and in the point's own coordinates.
    EXPECT_TRUE(d >= 2 - 1e-4f && d <= 3 + 1e-4f) << d;
  }
}

TEST_F(ExtensionsTest, DirectionsAndTheirArgumentError) {
  EXPECT_EQ(Extensions::V3TypeToVector3(Vector3Type::Forward), Vector3(0, 0, 1));
  EXPECT_EQ(Extensions::V3TypeToVector3(Vector3Type::Back), Vector3(0, 0, -1));
  EXPECT_EQ(Extensions::V3TypeToVector3(Vector3Type::Right), Vector3(1, 0, 0));
  EXPECT_EQ(Extensions::V3TypeToVector3(Vector3Type::Left), Vector3(-1, 0, 0));
  // Both a named value with no direction and a number outside the enum must raise the error, which
  // carries the name of the offending parameter.
  for (Vector3Type bad : {Vector3Type::None, static_cast<Vector3Type>(9)}) {
    try {
      Extensions::V3TypeToVector3(bad);
      ADD_FAILURE() << "no error";
    } catch (const VantorelMonetization::ArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.ParamName(), "v3Type");
    }
  }
}

TEST_F(ExtensionsTest, HexCodesRoundHalvesToEven) {
  struct Case {
    Color c;
    const char* hex;
  };
  // Half of 255 is 127.5, which goes to the even 128, or 80 in hex. In float, 0.7 times 255 is
  // 178.5, which goes to 178, or B2, where rounding halves up would give B3. Alpha is left out of
  // the code.
  for (const Case& c : {Case{Color(1, 0.5f, 0, 1), "#FF8000"}, Case{Color(0, 0, 0, 0.3f), "#000000"},
                        Case{Color(1, 1, 1, 1), "#FFFFFF"},
                        Case{Color(0.0627451f, 0.5f, 0.7f, 0), "#1080B2"}})
    EXPECT_EQ(Extensions::ToHexCode(c.c), c.hex);
}

// Two-letter and three-letter codes both work, and case does not matter. Anything else, including
// an empty string or a full country name, gives "Unknown" and no error.
TEST_F(ExtensionsTest, CountryNamesFromOurOwnTable) {
  EXPECT_EQ(Extensions::GetFullCountryName("DE"), "Germany");
  EXPECT_EQ(Extensions::GetFullCountryName("us"), "United States");
  EXPECT_EQ(Extensions::GetFullCountryName("GBR"), "United Kingdom");
  for (const char* bad : {"ZZ", "", "1A", "Germany", "X"}) EXPECT_EQ(Extensions::GetFullCountryName(bad), "Unknown") << bad;
}

TEST_F(ExtensionsTest, CameraViewAndChildren) {
  GameObject* cam = GameObject::Create("Cam");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  Frames(1);
  // The new camera stands at the origin and looks along positive z, so a point 5 ahead is seen,
  // while one 5 behind or 100 to the side is not.
  EXPECT_TRUE(Extensions::InCameraView(Vector3(0, 0, 5)));
  EXPECT_FALSE(Extensions::InCameraView(Vector3(0, 0, -5)));
  EXPECT_FALSE(Extensions::InCameraView(Vector3(100, 0, 5)));
  Transform* parent = Make("P");
  EXPECT_EQ(Extensions::GetFirstChild(parent), nullptr);
  Transform* a = Make("A");
  Transform* b = Make("B");
  a->SetParent(parent);
  b->SetParent(parent);
  EXPECT_EQ(Extensions::GetFirstChild(parent), a);
  EXPECT_EQ(Extensions::GetLastChild(parent), b);
  Extensions::BeUnderGround(a);
  EXPECT_EQ(a->localPosition(), Vector3(0, -3.5f, 0));
}

TEST_F(ExtensionsTest, PopUpEffectClampsTheCurveAndRemovesItselfWhenStartedEarly) {
  Transform* t = Make();
  t->SetLocalScale(Vector3(2, 2, 2));
  int completed = 0;
  // The last argument asks the effect to stay, but the call comes before the component's first
  // frame, and that frame turns removal on again. The next test runs a frame first, and there the
  // request holds.
  auto* effect = Extensions::PopUpEffect(t, 1.0f, [&] { ++completed; }, false);
  Frames(1);  // first frame: from zero, and it will remove itself after all
  EXPECT_TRUE(effect->_destroyOnComplete);
  EXPECT_EQ(effect->_maxScale, Vector3(2, 2, 2));
  float peak = 0;
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    peak = std::max(peak, t->localScale().x);
  }
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(peak, 2);  // the 1.1 overshoot is cut to full size
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(t->gameObject()->GetComponent<AddOns::PopUpEffect>(), nullptr);
}

// A second call during a run replaces the duration, curve and callback but not the start time. The
// new two seconds therefore count from the first call, and only the second callback is there to be
// counted.
TEST_F(ExtensionsTest, PopUpEffectCallWhileRunningKeepsTheFirstStartTime) {
  Transform* t = Make();
  auto* effect = t->gameObject()->AddComponent<AddOns::PopUpEffect>();
  Frames(1);
  effect->PopUp(1.0f, false);
  const float start = effect->_startTime;
  Frames(10);
  int calls = 0;
  effect->PopUp(2.0f, AnimationCurve::Linear(0, 0, 1, 1), [&] { ++calls; }, false);
  EXPECT_EQ(effect->_startTime, start);
  EXPECT_EQ(effect->_bounceTime, 2.0f);
  // Together with the 10 frames before the second call, this has to outlast the full two seconds.
  Frames(130);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(effect->_poppingUp);
  EXPECT_NE(t->gameObject()->GetComponent<AddOns::PopUpEffect>(), nullptr);  // asked to stay
}

TEST_F(ExtensionsTest, LookAtAssignerAimsTheConstraintAtTheMainCameraAndLeaves) {
  GameObject* cam = GameObject::Create("Cam");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition(Vector3(0, 0, 10));
  GameObject* go = GameObject::Create("Sign");
  auto* constraint = go->AddComponent<AddOns::LookAtConstraint>();
  go->AddComponent<AddOns::LookAtAssigner>();
  Frames(3);
  // Three frames fall short of the smallest delay, so the constraint must still be off here.
  EXPECT_FALSE(constraint->constraintActive);
  Frames(40);  // past the random 0.1-0.5 s delay
  EXPECT_TRUE(constraint->constraintActive);
  ASSERT_EQ(constraint->sources.size(), 1u);
  EXPECT_EQ(constraint->sources[0].sourceTransform.get(), cam->transform());
  // The assigner's work is done once the constraint has its single source, so it removes itself
  // and leaves the constraint in place.
  EXPECT_EQ(go->GetComponent<AddOns::LookAtAssigner>(), nullptr);
  EXPECT_NEAR((go->transform()->forward() - Vector3(0, 0, 1)).magnitude(), 0, 1e-4f);
}

}  // namespace
