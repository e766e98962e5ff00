// Scripted moves: delay and the empty first step, arcs with and without a holder, landed arcs at
// both ends of the landing time, replacing a running move, callbacks, and the wobble steps.
#include "game/movement/MovementHandler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "game/movement/BazzierCurves.h"
#include "game/movement/ItemWobbleJob.h"
#include "support/EngineFixture.h"

using AddOns::ItemObj;
using AddOns::ItemWobbleJob;
using AddOns::MovementHandler;
using AddOns::WobbleObject;

namespace {

// Drives MovementHandler in fixed 0.125 s frames and checks positions, timers and callbacks. A
// test starts a move, directly or through the Extensions wrappers, advances it with Step and then
// reads itemObjs, moveCount and the mover's position. The first frame after any delay moves
// nothing, so n frames without delay hold n - 1 steps of motion, and the expected numbers count on
// that. The curve functions and the wobble job need no frames and are called directly.
constexpr float kDt = 0.125f;  // exact in binary: timers add up exactly

class MovementHandlerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    handlerObject = GameObject::Create("Movement");
    // Starting away from the origin lets SingleInstanceAtTheOrigin see that the handler moves its
    // own object to zero.
    handlerObject->transform()->SetPosition({5, 5, 5});
    handler = handlerObject->AddComponent<MovementHandler>();
    mover = GameObject::Create("Mover")->transform();
  }
  void Step(int n = 1) { Frames(n, kDt); }

  GameObject* handlerObject = nullptr;
  MovementHandler* handler = nullptr;
  Transform* mover = nullptr;
};

TEST_F(MovementHandlerTest, SingleInstanceAtTheOrigin) {
  EXPECT_EQ(MovementHandler::Instance.get(), handler);
  EXPECT_EQ(handlerObject->transform()->position(), Vector3::zero);
  // A Ref tests false once its object is destroyed, where a raw pointer would dangle; the
  // duplicate is checked after a frame has passed.
  Ref<GameObject> second = GameObject::Create("Second");
  second->AddComponent<MovementHandler>();
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(MovementHandler::Instance.get(), handler);
}

TEST_F(MovementHandlerTest, ZeroDelayStartsNextFrameWithAnEmptyFirstStep) {
  int done = 0;
  handler->LinearMove(mover, {4, 0, 0}, nullptr, 1.0f, 0, [&] { ++done; }, false);
  Step();  // first moving frame: the factor is still 0
  EXPECT_EQ(handler->itemObjs[0].timer, 0.f);
  EXPECT_EQ(mover->position(), Vector3::zero);
  Step();
  EXPECT_FLOAT_EQ(handler->itemObjs[0].timer, kDt);
  EXPECT_FLOAT_EQ(mover->position().x, 4 * kDt);
  Step(8);  // 9 x 0.125 in motion > 1 s
  EXPECT_EQ(done, 1);
  // Time has run past the 1 s duration, yet the object rests exactly on the goal and not at 4 x
  // 1.125 = 4.5.
  EXPECT_EQ(mover->position(), Vector3(4, 0, 0));
  EXPECT_EQ(handler->moveCount(), 0);
}

TEST_F(MovementHandlerTest, DelayHoldsTheObjectAtItsStart) {
  mover->SetPosition({1, 1, 0});
  handler->LinearMove(mover, {3, 1, 0}, nullptr, 1.0f, 0.5f, nullptr, false);
  Step(4);  // waited 0.5 s
  EXPECT_EQ(mover->position(), Vector3(1, 1, 0));
  Step(2);  // empty first step, then one step of motion
  EXPECT_FLOAT_EQ(mover->position().x, 1 + 2 * kDt);
}

TEST_F(MovementHandlerTest, PlainArcPeaksAtGoalHeightPlusHeight) {
  handler->BezierMove(mover, {4, 0, 0}, nullptr, 1.0f, 0, nullptr, false, 2);
  // The mid point is the curve's control point, not a point on the curve: set 2 up, it lifts the
  // arc to only half of that, 1.
  EXPECT_EQ(handler->itemObjs[0].midPoint, Vector3(2, 2, 0));
  Step(5);  // normalizedT = 0.5
  EXPECT_FLOAT_EQ(mover->position().x, 2);
  EXPECT_FLOAT_EQ(mover->position().y, 1);  // 2 (1-t) t * 2 at t = 0.5
}

TEST_F(MovementHandlerTest, HolderArcsSevenUnitsAboveTheMeanAndFollowsXZ) {
  Transform* holder = GameObject::Create("Holder")->transform();
  holder->SetPosition({6, 3, 2});
  // With a holder, the goal passed in supplies only its y and the height argument 2 plays no part.
  // The start (0, 0, 0) and the end (6, 0, 2) have the mean (3, 0, 1), and 7 up makes (3, 7, 1).
  handler->BezierMove(mover, {4, 0, 0}, holder, 1.0f, 0, nullptr, false, 2);
  Step(5);
  // ending follows the holder's x and z but keeps its own y; mid = mean + 7 up.
  EXPECT_EQ(handler->itemObjs[0].endingPosition, Vector3(6, 0, 2));
  EXPECT_EQ(handler->itemObjs[0].midPoint, Vector3(3, 7, 1));
  EXPECT_FLOAT_EQ(mover->position().y, 3.5f);  // 2 * 0.25 * 7
}

TEST_F(MovementHandlerTest, LandedArcAtBothEndsOfTheLandingTime) {
  struct Case {
    float landingTime;
    float gluing;  // the glide's time factor
  };
  for (const Case c : {Case{1, 0.5f}, Case{0, 0.5f}}) {
    SCOPED_TRACE(c.landingTime);
    handler->landedBezierLandingTime = c.landingTime;
    handler->afterLandDeltaTimeModifier = c.gluing;
    mover->SetPosition(Vector3::zero);
    handler->LandedBezier(mover, {4, 0, 0}, nullptr, 1.0f, 0, nullptr, false, 1);
    Step(2);
    // Read before Step(40): by then the move has ended, so this reference no longer stands for a
    // running move.
    const ItemObj& r = handler->itemObjs[0];
    if (c.landingTime == 1) {
      EXPECT_EQ(r.landingPoint, Vector3(4, 0, 0));  // all arc, no glide
      EXPECT_EQ(r.deltaTimeFactor, 1.f);
      EXPECT_GT(mover->position().y, 0.f);
    } else {
      EXPECT_EQ(r.landingPoint, Vector3(0, 0, 0));  // the arc is skipped at once
      EXPECT_EQ(r.deltaTimeFactor, 0.5f);
      // The expected x is the full 4 x 0.125 = 0.5 and not half of it, although the factor already
      // reads 0.5.
      EXPECT_FLOAT_EQ(mover->position().x, 4 * kDt);
      EXPECT_EQ(mover->position().y, 0.f);
    }
    // Five seconds leave room for a glide at half speed, and the handler must be empty again so
    // that itemObjs[0] is the new move in the next round.
    Step(40);
    EXPECT_EQ(handler->moveCount(), 0);
    EXPECT_EQ(mover->position(), Vector3(4, 0, 0));
  }
}

TEST_F(MovementHandlerTest, ReplacingARunningMoveRunsItsCallbackAtOnce) {
  std::vector<int> calls;
  handler->LinearMove(mover, {4, 0, 0}, nullptr, 1.0f, 0, [&] { calls.push_back(1); }, false);
  Step(3);
  const Vector3 midway = mover->position();
  // A second move of the same Transform ends the first inside this very call, so a caller must
  // expect the old callback to run before LinearMove returns. After two steps of motion midway is
  // x = 1, and the new move starts there.
  handler->LinearMove(mover, {0, 4, 0}, nullptr, 1.0f, 0, [&] { calls.push_back(2); }, false);
  EXPECT_EQ(calls, std::vector<int>{1});
  EXPECT_EQ(handler->moveCount(), 1);
  EXPECT_EQ(mover->position(), midway);  // stays where it was
  EXPECT_EQ(handler->itemObjs[0].startingPosition, midway);
  Step(20);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(MovementHandlerTest, CallbackMayStartTheNextMoveOfTheSameObject) {
  int legs = 0;
  // legs counts finished moves: after the first the next goal is x = 2, after the second x = 3,
  // and the third ends the chain. The finished move must be out of the way when its callback runs,
  // or the new one would replace it and run the callback again. The lambda refers to itself by
  // reference, so next must outlive the moves.
  std::function<void()> next = [&] {
    if (++legs < 3) handler->LinearMove(mover, {static_cast<float>(legs + 1), 0, 0}, nullptr, 0.25f, 0, next, false);
  };
  handler->LinearMove(mover, {1, 0, 0}, nullptr, 0.25f, 0, next, false);
  Step(30);
  EXPECT_EQ(legs, 3);
  EXPECT_EQ(mover->position(), Vector3(3, 0, 0));
  EXPECT_EQ(handler->moveCount(), 0);
}

TEST_F(MovementHandlerTest, SerialAndParallelStepsAgree) {
  std::vector<Transform*> objs;
  for (int i = 0; i < 64; ++i) {
    objs.push_back(GameObject::Create("o")->transform());
    handler->BezierMove(objs.back(), {static_cast<float>(i), 1, 0}, nullptr, 0.5f + i * 0.01f, i * 0.01f, nullptr,
                        false, 1);
  }
  // After 0.375 s the moves are in mixed states: the first are in flight, while the last, with a
  // delay of 0.63 s, still waits. None has finished, as the shortest takes 0.5 s.
  Step(3);
  std::vector<Vector3> parallel;
  for (auto* o : objs) parallel.push_back(o->position());
  // Same moves again, stepped on the main thread only.
  handler->runInParallel = false;
  for (int i = 0; i < 64; ++i) {
    // A new move starts from where the object stands, so without this reset the second round would
    // begin at the first round's positions.
    objs[static_cast<size_t>(i)]->SetPosition(Vector3::zero);
    handler->BezierMove(objs[static_cast<size_t>(i)], {static_cast<float>(i), 1, 0}, nullptr, 0.5f + i * 0.01f,
                        i * 0.01f, nullptr, false, 1);
  }
  Step(3);
  // The comparison is exact, so both ways of stepping must do the same float arithmetic.
  for (size_t i = 0; i < objs.size(); ++i) EXPECT_EQ(objs[i]->position(), parallel[i]) << i;
}

TEST(BazzierCurvesTest, QuadraticAndCubicEndsAndMiddle) {
  const Vector3 a{0, 0, 0}, b{1, 2, 0}, c{2, 0, 0}, d{3, 3, 3};
  using namespace AddOns::BazzierCurves;
  EXPECT_EQ(CalculateQuadraticBezierPoint(0, a, b, c), a);
  EXPECT_EQ(CalculateQuadraticBezierPoint(1, a, b, c), c);
  EXPECT_EQ(CalculateQuadraticBezierPoint(0.5f, a, b, c), Vector3(1, 1, 0));
  EXPECT_EQ(CalculateCubicBezierPoint(1, a, b, c, d), d);
  // The weights at 0.5 are 1/8, 3/8, 3/8, 1/8, so x = 0.375 + 0.75 + 0.375 = 1.5.
  EXPECT_EQ(CalculateCubicBezierPoint(0.5f, a, b, c, d), Vector3(1.5f, 1.125f, 0.375f));
}

TEST(ItemWobbleJobTest, HeightEasingTakesSixStepsAndRestartsAfterRemoval) {
  std::vector<WobbleObject> items(1);
  items[0].initialY = 1;
  items[0].Y = 2;
  ItemWobbleJob job{&items};
  // One step adds 0.19999999, so five steps stop just short of 1 and the sixth reaches it.
  for (int i = 0; i < 5; ++i) job.Execute(0);
  EXPECT_LT(items[0].yt, 1.f);
  job.Execute(0);
  EXPECT_EQ(items[0].yt, 1.f);
  EXPECT_EQ(items[0].localPos.y, 2.f);
  // The flag is used up by one Execute, which restarts the easing and takes its first step at
  // once: y = 1 + (2 - 1) x 0.2.
  items[0].isRemoved = true;
  job.Execute(0);
  EXPECT_FALSE(items[0].isRemoved);
  EXPECT_FLOAT_EQ(items[0].yt, 0.19999999f);
  EXPECT_FLOAT_EQ(items[0].localPos.y, 1 + 0.19999999f);
}

TEST(ItemWobbleJobTest, TiltStopAndBackTilt) {
  std::vector<WobbleObject> items(11);
  ItemWobbleJob job{&items, /*isClockWise=*/true, false, false, /*isWobbling=*/true};
  job.Execute(10);
  // 5 % toward c (10/20) 0.03 d = -0.15 with c = -1, d = 10.
  EXPECT_FLOAT_EQ(items[10].localPos.x, -0.15f * 0.05f);
  // The goal is 0.3 x 10 = 3 degrees, negative about x and positive about z, and one step covers 5
  // % of it, 0.15.
  EXPECT_FLOAT_EQ(items[10].localRot.x, -3.f * 0.05f);
  EXPECT_FLOAT_EQ(items[10].localRot.z, 3.f * 0.05f);

  WobbleObject& s = items[3];
  s.point1 = {1, 0, 2};
  s.point2 = {270, 0, 90};
  s.curveMultiplier = 0.5f;
  job.isStopTilting = true;
  job.Execute(3);
  EXPECT_EQ(s.localPos.x, 0.5f);
  EXPECT_EQ(s.localRot.x, -45.f);  // 270 wraps to -90
  EXPECT_EQ(s.localRot.z, 45.f);
  EXPECT_FLOAT_EQ(s.t, 0.02f);
  s.t = 1;
  // A multiplier of 0 would write 0, so the 0.5 that remains shows that an item at t = 1 is
  // skipped.
  s.curveMultiplier = 0;
  job.Execute(3);
  EXPECT_EQ(s.localPos.x, 0.5f);  // finished: untouched

  job.isStopTilting = false;
  job.isBackTilting = true;
  job.Execute(10);  // no handler: default bend settings (20, 0.03, 0.3)
  // Eases on from the earlier tilt, not from zero: -0.15 + (-3 + 0.15) x 0.05 = -0.2925.
  EXPECT_FLOAT_EQ(items[10].localRot.x, -3.f * 0.05f + (-3.f - -3.f * 0.05f) * 0.05f);
}

}  // namespace

// The toolkit's entry points reach the handler with their own argument order.
#include "game/addons/Extensions.h"

namespace {

TEST_F(MovementHandlerTest, ExtensionsForwardToTheHandler) {
  int done = 0;
  AddOns::Extensions::LinearMove(mover, {4, 0, 0}, nullptr, 1, 0, [&] { ++done; }, false, 0);
  ASSERT_EQ(handler->moveCount(), 1);
  EXPECT_TRUE(handler->itemObjs[0].linearMove);
  // The argument order differs from LinearMove: the peak 0.5 comes third, the delay 0.25 fifth,
  // and the callback last, after the scatter 3. The mid point is then (2, 0, 0) x 0.5 plus 3 to
  // the right, x = 4.
  AddOns::Extensions::VerticalCurveMovement(mover, {2, 0, 0}, 0.5f, 1, 0.25f, false, 3, [&] { ++done; });
  ASSERT_EQ(handler->moveCount(), 2);  // a vertical move replaces nothing
  EXPECT_EQ(handler->itemObjs[1].delay, 0.25f);
  EXPECT_EQ(handler->itemObjs[1].midPoint, Vector3(1 + 3, 0, 0));  // (to + cur) * peak + right * scatter
  Step(40);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(handler->moveCount(), 0);
}

}  // namespace
