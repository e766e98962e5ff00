// The boy's movement: the jump curve, the run along the route and nothing at all once he is dead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "character_test_support.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Starts each test with the game loaded but without ground or boy; the tests add those themselves,
// because heights and positions differ.
class CharacterMovementTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    LoadGame();
  }
  // Makes a bare object to serve as a route or jump point. The world owns it, so the pointer is
  // good only until the object is destroyed or the world is reset.
  static Transform* Point(Vector3 at, const std::string& name = "Point") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    return go->transform();
  }
};

// A k below 0 or above n gives 0. C(20, 10) = 184756 fits an int easily although 20! does not, so
// working through int factorials would fail here.
TEST(BezierPathTest, BinomialCoefficientsInWholeNumbers) {
  struct Case {
    int n, k, expected;
  };
  for (const Case& c : {Case{2, 1, 2}, Case{3, 1, 3}, Case{4, 2, 6}, Case{5, 2, 10}, Case{10, 3, 120},
                        Case{20, 10, 184756}, Case{6, 0, 1}, Case{6, 6, 1}, Case{0, 0, 1}, Case{3, -1, 0},
                        Case{3, 4, 0}}) {
    EXPECT_EQ(CharacterMovement::BinomialCoefficient(c.n, c.k), c.expected) << "C(" << c.n << ", " << c.k << ")";
  }
}

TEST_F(CharacterMovementTest, AThreePointJumpFollowsTheQuadraticCurveIn101Samples) {
  // Far below the jump, so the ground plays no part in it.
  MakeGround(-20);
  Character* boy = MakeBoy({0, 5, 0});
  auto* movement = boy->GetComponent<CharacterMovement>();
  const Vector3 p0(0, 5, 0), p1(3, 9, 0), p2(6, 5, 0);
  movement->jumpPoints = {Point(p0), Point(p1), Point(p2)};
  movement->jumpSpeed = 6;
  // A constant 1 leaves the speed at jumpSpeed along the whole path: 6 units per second, or 0.1
  // per frame.
  movement->jumpCurve = AnimationCurve::Constant(0, 1, 1);
  Frames(1, kFrame);  // no ropes: he falls
  // The frame above has let him drop a little, and the curve has to start exactly at p0.
  boy->transform()->SetPosition(p0);
  // Kinematic, so gravity does not add to the motion being measured.
  boy->m_Rigidbody->SetIsKinematic(true);

  boy->PlayerJump();

  ASSERT_EQ(boy->currState, CharacterState::Jumping);
  EXPECT_TRUE(movement->isJumping);
  EXPECT_FALSE(movement->isFalling);
  const std::vector<Vector3>& samples = movement->curvePoints;
  ASSERT_EQ(samples.size(), 101u) << "t summed in single precision stays just below 1 at the last step";
  for (int i = 0; i <= 100; i += 10) {
    const float t = static_cast<float>(i) / 100.0f;
    // The quadratic Bezier formula. At t = 0.5 the weights are 0.25, 0.5 and 0.25, which gives (3,
    // 7, 0).
    const Vector3 expected = p0 * ((1 - t) * (1 - t)) + p1 * (2 * (1 - t) * t) + p2 * (t * t);
    EXPECT_NEAR(Vector3::Distance(samples[i], expected), 0.0f, 1e-3f) << "sample " << i;
  }
  EXPECT_NEAR(Vector3::Distance(samples.back(), p2), 0.0f, 1e-4f);

  // Samples within 0.5 of where he is are passed at once; he then heads for the next one.
  int first = 0;
  while (Vector3::Distance(samples[first], p0) < 0.5f) ++first;
  // Here the first sample farther than 0.5 from the start is number 6, at about 0.58; number 5 is
  // at about 0.48. The check makes sure that samples really are skipped.
  ASSERT_GT(first, 1);
  Frames(1, kFrame);
  EXPECT_EQ(movement->currJumpPointIndex, first);
  const Vector3 moved = boy->transform()->position() - p0;
  EXPECT_NEAR(moved.magnitude(), 6.0f * static_cast<float>(kFrame), 1e-4f);
  const Vector3 towards = samples[first] - p0;
  // Compares directions only; a dot product near 1 means he heads straight for that sample.
  EXPECT_GT(Vector3::Dot(moved.normalized(), towards.normalized()), 0.9999f);

  // At the end of the path he falls again.
  for (int i = 0; i < 600 && movement->isJumping; ++i) Frames(1, kFrame);
  EXPECT_FALSE(movement->isJumping);
  // One past the last index, 100, which marks the path as used up.
  EXPECT_EQ(movement->currJumpPointIndex, 101);
  EXPECT_EQ(boy->currState, CharacterState::Falling);
  EXPECT_TRUE(movement->isFalling);
  // The last sample also counts as passed from 0.5 away, so he may stop short of p2 by that much;
  // 0.1 more allows for the movement of a frame.
  EXPECT_LT(Vector3::Distance(boy->transform()->position(), p2), 0.5f + 0.1f);
}

// Each motion is run twice with the same setup. The living case proves that the setup does cause
// movement, so standing still in the dead case is due to the state alone.
TEST_F(CharacterMovementTest, ADeadBoyGetsNoMotion) {
  struct Case {
    const char* motion;
    CharacterState state;
    bool moves;
  };
  const std::vector<Case> cases = {
      {"fall", CharacterState::Happy, true}, {"fall", CharacterState::Dead, false},
      {"run", CharacterState::Happy, true},  {"run", CharacterState::Dead, false},
      {"jump", CharacterState::Happy, true}, {"jump", CharacterState::Dead, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.motion << " while " << EnumName(c.state));
    // Every case starts from a fresh world, so flags and bodies from the previous one cannot leak
    // in.
    World::Reset();
    LoadGame();
    MakeGround(0);
    Character* boy = MakeBoy({0, 5, 0});
    auto* movement = boy->GetComponent<CharacterMovement>();
    Frames(1, kFrame);
    Rigidbody* body = boy->m_Rigidbody;
    // Without gravity, whatever moves him comes from the movement code.
    body->SetUseGravity(false);
    body->SetVelocity(Vector3::zero);
    boy->currState = c.state;
    // The frame before has set some of these. All are cleared so that only the motion under test
    // is on.
    movement->isFalling = movement->startRunning = movement->isJumping = false;
    const std::string motion = c.motion;
    if (motion == "fall") {
      movement->isFalling = true;
      movement->fallingCurve = AnimationCurve::Constant(0, 1, 600);
    } else if (motion == "run") {
      movement->startRunning = true;
      movement->targetDest = Point({4, 5, 0});
    } else {
      body->SetIsKinematic(true);
      movement->isJumping = true;
      // A path of one point 4 units away, well outside the 0.5 at which it would count as reached.
      movement->curvePoints = {Vector3(4, 5, 0)};
      movement->currJumpPointIndex = 0;
    }
    Frames(1, kFrame);  // what the falling frame before asked for is spent
    body->SetVelocity(Vector3::zero);
    const Vector3 start = boy->transform()->position();
    Frames(3, kFrame);
    // A fall may show first as downward speed, so either a changed position or a falling velocity
    // counts as movement.
    const bool moved = Vector3::Distance(boy->transform()->position(), start) > 1e-3f || body->velocity().y < -1e-3f;
    EXPECT_EQ(moved, c.moves);
  }
}

TEST_F(CharacterMovementTest, RunsTheRouteAndKeepsReportingTheLastPointWithoutItsTrigger) {
  MakeGround(0);
  Character* boy = MakeBoy({0, 0.2f, 0});
  auto* movement = boy->GetComponent<CharacterMovement>();
  Transform* first = Point({1.5f, 0, 0});
  Transform* last = Point({3, 0, 2});
  // These points have no colliders, so he can only arrive by distance.
  movement->destPoints = {first, last};

  bool checkedStart = false;
  std::vector<std::string> log;
  Debug::SetSink([&](LogType, const std::string& line) { log.push_back(line); }, true);
  // Up to 3 s for him to land and begin the run; the checks inside must see the very first running
  // frame.
  for (int i = 0; i < 180 && !checkedStart; ++i) {
    Frames(1, kFrame);

    if (boy->currState == CharacterState::Running) {
      // The first point is taken (and turned to) before the short delay, not after it.
      EXPECT_EQ(movement->targetDest, first);
      EXPECT_EQ(movement->currDestIndex, 0);
      EXPECT_FALSE(movement->startRunning);
      checkedStart = true;
    }
  }
  ASSERT_TRUE(checkedStart);
  // 0.1 s is 6 frames, and the seventh leaves room for the start itself.
  Frames(7, kFrame);  // the 0.1 s before he sets off
  EXPECT_TRUE(movement->startRunning);
  EXPECT_TRUE(boy->characterAnimController->GetBool("IsRunning"));
  EXPECT_EQ(Count(log, "Start Moving.."), 1);

  for (int i = 0; i < 240 && movement->currDestIndex < 1; ++i) Frames(1, kFrame);
  ASSERT_EQ(movement->currDestIndex, 1);
  for (int i = 0; i < 120; ++i) Frames(1, kFrame);
  Debug::ResetSink();
  // The index stays on the last point instead of running past the end of the list.
  EXPECT_EQ(movement->currDestIndex, 1);
  EXPECT_EQ(movement->targetDest, last);
  const Vector3 at = boy->transform()->position();
  EXPECT_NEAR(at.x, 3.0f, 0.1f);
  EXPECT_NEAR(at.z, 2.0f, 0.1f);
  // Facing the last point: he looks along his back axis, so his back turns away from it.
  const Vector3 face = -boy->transform()->forward();
  // From (1.5, 0, 0) to (3, 0, 2) is 2.5 units, so the expected x is 1.5 / 2.5 = 0.6.
  EXPECT_NEAR(face.x, (last->position() - first->position()).normalized().x, 0.05f);

  // Every frame on the last point logs the reach message again.
  const auto perFrame = Logged([&] { Frames(10, kFrame); });
  EXPECT_EQ(Count(perFrame, "Reached due to target pos difference"), 10);
  EXPECT_NEAR(Vector3::Distance(boy->transform()->position(), at), 0.0f, 0.01f);
  // Reaching the last point by distance does not end the run; in the next test its trigger does.
  EXPECT_EQ(boy->currState, CharacterState::Running);
}

TEST_F(CharacterMovementTest, RouteTriggersAdvanceOnceAndTheLastOneTurnsHimToTheCamera) {
  GameObject* camera = GameObject::Create("Camera");
  // The final turn is checked against this camera, so it is placed off the route, in front of it.
  camera->tag = "MainCamera";
  camera->transform()->SetPosition({0, 2, -10});
  camera->AddComponent<Camera>();
  MakeGround(0);
  Character* boy = MakeBoy({0, 0.2f, 0});
  auto* movement = boy->GetComponent<CharacterMovement>();
  // Builds a trigger box whose object name and tag are the same text. It is 1 wide along x, so the
  // first one already begins at x = 1.5.
  auto trigger = [](Vector3 at, const char* tag) {
    Transform* t = Point(at, tag);
    t->gameObject()->tag = tag;
    auto* box = t->gameObject()->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({1.0f, 2, 2});
    return t;
  };
  // The first trigger is wide: he meets it well before he is within 0.1 of its centre.
  Transform* a = trigger({2, 1, 0}, "Point");
  Transform* b = trigger({4, 1, 0}, "DoorDestPoint");
  Transform* c = trigger({6, 1, 0}, "LastDestPoint");
  movement->destPoints = {a, b, c};
  // Play has to be running first, or the last check that it has ended would prove nothing.
  GameManager::Instance->StartGame();

  std::vector<std::string> log;
  Debug::SetSink([&](LogType, const std::string& line) { log.push_back(line); }, true);
  int indexWhenMet = -1;
  for (int i = 0; i < 600 && boy->currState != CharacterState::Happy; ++i) {
    Frames(1, kFrame);
    // A collider that has been switched off is the sign that its trigger was met.
    if (indexWhenMet < 0 && !a->GetComponent<Collider>()->enabled()) {
      indexWhenMet = movement->currDestIndex;
      // Still more than 0.1 short of the centre, so the step to index 1 came from the trigger and
      // not from the distance rule.
      EXPECT_LT(boy->transform()->position().x, 2.0f - 0.1f);
    }
  }
  Debug::ResetSink();
  EXPECT_EQ(indexWhenMet, 1) << "the trigger advanced the route once";
  EXPECT_EQ(boy->currState, CharacterState::Happy);
  EXPECT_EQ(Count(log, "Dest Point!"), 2);
  EXPECT_EQ(Count(log, "Dest Point! by Stay"), 0);
  for (Transform* t : {a, b, c}) EXPECT_FALSE(t->GetComponent<Collider>()->enabled());
  EXPECT_FALSE(movement->startRunning);
  Frames(30, kFrame);
  // Turned round to the camera: the front (his back axis) points at it.
  const Vector3 face = -boy->transform()->forward();
  Vector3 toCamera = camera->transform()->position() - boy->transform()->position();
  // He turns only about the vertical axis, so the camera's height is left out of the comparison.
  toCamera.y = 0;
  EXPECT_GT(Vector3::Dot(face, toCamera.normalized()), 0.999f);
  EXPECT_FALSE(GameManager::Instance->IsGameRunning());
}

}  // namespace
