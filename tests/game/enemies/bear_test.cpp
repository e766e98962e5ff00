// The bear: food sweeps and the walk to the food, the charge, kills on touch and its death.
#include <gtest/gtest.h>

#include "enemies_test_support.h"
#include "engine/tween/TransformTweens.h"

namespace {

class BearTest : public EnemyTest {
 protected:
  // Looks for food on the Props layer and fixes both speeds, so the distances and frame counts in
  // the tests go together.
  Bear* MakeBear(Vector3 feet, const std::string& name = "Bear") {
    Bear* b = MakeEnemy<Bear>(feet, name);
    b->foodLayer = Mask({"Props"});
    b->moveSpeed = 3;
    b->attackSpeed = 8;
    return b;
  }
  // 0.6 wide, so the face turned toward the bear lies 0.3 from the given x.
  static GameObject* MakeFood(float x) { return MakeBox("Food", {x, 0.4f, 0}, "Untagged", "Props", {0.6f, 0.6f, 0.6f}); }
};

TEST_F(BearTest, FoundFoodFreezesEveryBaseBehaviourSoAnEatingBearNeverFalls) {
  GameObject* ground = MakeGroundSpan(-20, 20);
  MakeFood(8);
  Bear* bear = MakeBear({0, 0, 0});
  Frames(2, kFrame);
  ASSERT_TRUE(bear->isEatingFood);
  // Stops two units short of the food's sensed point, on its own side.
  const float goalX = (8 - 0.3f + 0.5f) - 2;
  EXPECT_EQ(bear->currEnemyState, EnemyState::Idle) << "walking to the food";

  // The ground goes while the bear is still walking. Were the base ground check running, it would
  // find nothing under either foot and start a fall.
  Object::Destroy(ground);  // nothing under its feet any more
  // 180 frames give it three seconds to cover the 6.2 units.
  for (int i = 0; i < 180 && bear->currEnemyState != EnemyState::Eating; ++i) Frames(1, kFrame);
  EXPECT_EQ(bear->currEnemyState, EnemyState::Eating);
  EXPECT_NEAR(bear->transform()->position().x, goalX, 1e-3f);
  Frames(60, kFrame);
  EXPECT_EQ(bear->currEnemyState, EnemyState::Eating);
  EXPECT_FLOAT_EQ(bear->transform()->position().y, 0.0f);
  EXPECT_EQ(bear->transform()->rotation(), Quaternion::identity) << "faces +x toward food on its right";
}

TEST_F(BearTest, FoodOnTheLeftTurnsItAroundAndALevelFoodGoesRight) {
  MakeGroundSpan(-20, 20);
  MakeFood(-6);
  Bear* bear = MakeBear({0, 0, 0});
  Frames(2, kFrame);
  ASSERT_TRUE(bear->isEatingFood);
  Frames(120, kFrame);
  EXPECT_EQ(bear->currEnemyState, EnemyState::Eating);
  // The mirror of the case on the right: the sensed point is at -6.2, and stopping two units short
  // of it leaves the bear at -4.2.
  EXPECT_NEAR(bear->transform()->position().x, (-6 + 0.3f - 0.5f) + 2, 1e-3f);
  EXPECT_NEAR(bear->transform()->eulerAngles().y, 180.0f, 0.1f);

  // Exactly level with the food: the goal lies two units to the right and it faces +x.
  bear->transform()->SetPosition({0, 0, 0});
  // The target is set by hand at the bear's own x, so the horizontal difference is exactly zero
  // and neither side is nearer.
  bear->targetPosition = {0, 1.2f, 0};
  bear->EatFood();
  Frames(60, kFrame);
  EXPECT_NEAR(bear->transform()->position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(bear->transform()->eulerAngles().y, 0.0f, 0.1f);
}

TEST_F(BearTest, ChargingIntoAnotherBearKillsItStopsAndGoesIdle) {
  MakeGroundSpan(-20, 20);
  Bear* hunter = MakeBear({0, 0, 0}, "Hunter");
  hunter->canAttackRightward = true;  // one-sided: any hit counts, even its own kind
  GameObject* origin = GameObject::Create("Nose");
  origin->transform()->SetParent(hunter->transform());
  // 0.6 ahead of the centre lies outside the bear's own touch trigger, which reaches 0.5, so the
  // sweep starts clear of its own body.
  origin->transform()->SetLocalPosition({0.6f, 0.8f, 0});
  hunter->attackDetectionOrigin = origin->transform();
  hunter->targetLayer = Mask({"Enemy"});
  Bear* prey = MakeBear({6, 0, 0}, "Prey");
  // An empty mask keeps the prey from sensing the hunter and charging back.
  prey->targetLayer = 0;

  bool charged = false;
  for (int i = 0; i < 120 && !prey->isDead; ++i) {
    Frames(1, kFrame);
    // Remembered along the way, because the hunter is Idle again by the time the loop ends.
    charged = charged || hunter->currEnemyState == EnemyState::Attacking;
  }
  EXPECT_TRUE(charged);
  ASSERT_TRUE(prey->isDead);
  EXPECT_EQ(hunter->currEnemyState, EnemyState::Idle);
  const float stoppedAt = hunter->transform()->position().x;
  EXPECT_LT(stoppedAt, 6.0f) << "the charge ends at the touch";
  Frames(30, kFrame);
  EXPECT_EQ(prey->gameObject()->layer, Layer("Obstacle Transparent"));
  EXPECT_TRUE(prey->GetComponents<Collider>().empty());
}

TEST_F(BearTest, TouchingTheBoyKillsHimInAnyStateAndPlaysTheAttackOnce) {
  for (EnemyState state : {EnemyState::Idle, EnemyState::Walking, EnemyState::Attacking, EnemyState::Eating}) {
    SCOPED_TRACE(EnumName(state));
    World::Reset();
    LoadGame();
    MakeGroundSpan(-20, 20);
    Bear* bear = MakeBear({0, 0, 0});
    // Eating goes with this flag, so it is set to match the state under test; the last check shows
    // that the touch leaves it unchanged.
    bear->isEatingFood = state == EnemyState::Eating;
    Character* boy = MakeBoy({5, 0, 0});
    Frames(2, kFrame);
    bear->ChangeEnemyState(state);
    // The tween has most of its two seconds left at the touch, so a bear whose tweens were not
    // stopped would keep moving in the frames below.
    DOMove(bear->transform(), {9, 0, 0}, 2.0f);  // a charge in progress
    Frames(2, kFrame);
    const auto log = Logged([&] { bear->OnTriggerEnter(boy->GetComponent<Collider>()); });
    EXPECT_EQ(Count(log, "Bear Hit Player!"), 1);
    EXPECT_EQ(boy->currState, CharacterState::Dead);
    EXPECT_EQ(bear->currEnemyState, EnemyState::Idle);
    const Vector3 stopped = bear->transform()->position();
    Frames(10, kFrame);
    EXPECT_EQ(bear->transform()->position(), stopped) << "its tweens were stopped";
    EXPECT_EQ(bear->isEatingFood, state == EnemyState::Eating);
  }
}

TEST_F(BearTest, DeathGoesLimpAndFreezesOnlyWhenAsked) {
  for (bool freeze : {false, true}) {
    SCOPED_TRACE(freeze ? "frozen after 1.5 s" : "stays loose");
    World::Reset();
    LoadGame();
    MakeGroundSpan(-20, 20);
    Bear* bear = MakeBear({0, 0, 0});
    GameObject* limb = GameObject::Create("Limb");
    limb->transform()->SetParent(bear->transform());
    limb->transform()->SetLocalPosition({0, 1, 0});
    auto* part = limb->AddComponent<Rigidbody>();
    // The limb starts out held still, as a living bear's would be, so the change made by Die can
    // be seen.
    part->SetIsKinematic(true);
    limb->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    bear->ragdollRBs = {part};
    bear->ragdollOffOnCollision = freeze;
    // The bear declares its own field of this name, which hides the base one. Giving the base copy
    // the opposite value makes the test fail if that copy is read.
    static_cast<BaseEnemy*>(bear)->ragdollOffOnCollision = !freeze;  // the hidden base pair is not read
    Frames(1, kFrame);
    bear->Die();
    EXPECT_TRUE(bear->isDead);
    // The limb is released within the call to Die, in both cases; they differ just in whether it
    // is held still again later.
    EXPECT_FALSE(part->isKinematic());
    EXPECT_EQ(limb->layer, Layer("Obstacle Transparent"));
    Frames(100, kFrame);  // 1.67 s
    EXPECT_EQ(part->isKinematic(), freeze);
  }
}

}  // namespace
