// The enemy state machine shared by bears and gunmen: ground rays, landing, jumps, target
// sweeps, and what touching hazards, patrol volumes and jumpers does.
#include <gtest/gtest.h>

#include "enemies_test_support.h"

namespace {

// One stretch of ground under an enemy standing at x = 0, and whether the enemy should fall from
// it.
struct FootCase {
  const char* name;
  float left, right;  // the ground's span; the enemy's feet are at x = 0
  bool falls;
};
// GoogleTest finds this overload by name and prints the case's name in failure messages instead of
// raw bytes.
void PrintTo(const FootCase& c, std::ostream* os) { *os << c.name; }

class EnemyFootTest : public EnemyTest, public ::testing::WithParamInterface<FootCase> {};

// The enemy starts at height 0 in Idle. After three frames it has either left Idle with its body
// handed to physics, or not moved at all.
TEST_P(EnemyFootTest, FallsOnlyWhenGroundIsMissingUnderBothFeet) {
  const FootCase& c = GetParam();
  MakeGroundSpan(c.left, c.right);
  MakeGroundSpan(-6, 6, -4);  // somewhere to land
  Villan* v = MakeVillan({0, 0, 0});
  Frames(3, kFrame);
  if (c.falls) {
    EXPECT_NE(v->currEnemyState, EnemyState::Idle);
    EXPECT_FALSE(v->m_Rigidbody->isKinematic());
    EXPECT_LT(v->transform()->position().y, 0.0f) << "the fall impulse and gravity take it down";
  } else {
    EXPECT_EQ(v->currEnemyState, EnemyState::Idle);
    EXPECT_FLOAT_EQ(v->transform()->position().y, 0.0f);
  }
}

// A single supported foot is enough to stay up. The one-foot spans end 0.2 short of the centre, so
// the other foot hangs over nothing, while the last span starts at x = 1, beyond both feet.
INSTANTIATE_TEST_SUITE_P(Ground, EnemyFootTest,
                         ::testing::Values(FootCase{"both_feet", -3, 3, false},
                                           FootCase{"left_foot_only", -3, -0.2f, false},
                                           FootCase{"right_foot_only", 0.2f, 3, false},
                                           FootCase{"no_ground", 1, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Drops the same enemy twice and times the stay in Landing. The second pass matters as much as the
// first: a countdown left at zero would let the enemy go Idle at once.
TEST_F(EnemyTest, LandingSettlesForPointEightSecondsAndTheCountdownRestarts) {
  MakeGroundSpan(-6, 6, 0);
  Villan* v = MakeVillan({0, 3, 0});
  v->initialEnemyState = EnemyState::Falling;
  for (int landing = 0; landing < 2; ++landing) {
    SCOPED_TRACE(landing == 0 ? "first landing" : "second landing");
    double landedAt = -1, idleAt = -1;
    for (int i = 0; i < 400 && idleAt < 0; ++i) {
      Frames(1, kFrame);
      // Times are read after a whole frame has run, so the measured gap may exceed 0.8 s by up to
      // two frames.
      if (landedAt < 0 && v->currEnemyState == EnemyState::Landing) landedAt = Time::timeAsDouble;
      if (landedAt >= 0 && v->currEnemyState == EnemyState::Idle) idleAt = Time::timeAsDouble;
    }
    ASSERT_GE(landedAt, 0);
    ASSERT_GE(idleAt, 0);
    EXPECT_GE(idleAt - landedAt, 0.8 - 1e-4);
    EXPECT_LT(idleAt - landedAt, 0.8 + 2 * kFrame + 1e-4);
    // Both the countdown and the landed flag must be back at their starting values before the next
    // drop.
    EXPECT_FLOAT_EQ(v->landingTimer, 0.8f);
    EXPECT_FALSE(v->isLanded);
    // Up again for another drop.
    v->m_Rigidbody->SetIsKinematic(true);
    v->transform()->SetPosition({0, 3, 0});
    // The starting state served the first drop; this one has to be set directly.
    v->ChangeEnemyState(EnemyState::Falling);
  }
}

TEST_F(EnemyTest, ASecondJumperResamplesTheCurveFromItsFirstSample) {
  MakeGroundSpan(-20, 20, 0);
  Villan* v = MakeVillan({0, 0, 0});
  v->jumpSpeed = 12;
  // A flat curve of value 1 over the whole range, so the curve's shape does not vary the motion
  // along the path.
  v->jumpCurve = AnimationCurve::Constant(0, 1, 1);
  std::vector<Transform*> points;
  // Start, peak and end of one jump that carries the enemy from x = 0 to x = 4.
  for (Vector3 p : {Vector3(0, 0, 0), Vector3(2, 4, 0), Vector3(4, 0, 0)}) {
    GameObject* go = GameObject::Create("JumpPoint");
    go->transform()->SetPosition(p);
    points.push_back(go->transform());
    v->jumpPoints.push_back(go->transform());
  }
  // It stands five units away in depth, so physics does not bring the two together and the touch
  // comes from the direct calls below.
  GameObject* jumper = MakeBox("Jumper", {0, 0.5f, 5}, "Jumper", "Ignore Raycast", {1, 1, 1}, true);
  Frames(2, kFrame);

  v->OnTriggerEnter(jumper->GetComponent<Collider>());
  EXPECT_TRUE(v->m_Rigidbody->isKinematic());
  EXPECT_EQ(v->currEnemyState, EnemyState::Jumping);
  // 100 steps along the curve with both ends included make 101 samples.
  ASSERT_EQ(v->curvePoints.size(), 101u);
  EXPECT_EQ(v->curvePoints.front(), Vector3(0, 0, 0));
  // The frame limit keeps a jump that does not end from hanging the test; the check after the loop
  // then fails instead.
  for (int i = 0; i < 300 && v->currEnemyState == EnemyState::Jumping; ++i) Frames(1, kFrame);
  EXPECT_NE(v->currEnemyState, EnemyState::Jumping);
  EXPECT_NEAR(v->transform()->position().x, 4.0f, 0.6f);

  // The jump points moved on; the next jumper starts a fresh curve from them.
  for (Transform* p : points) p->SetPosition(p->position() + Vector3(6, 0, 0));
  v->OnTriggerEnter(jumper->GetComponent<Collider>());
  // Index and samples must both restart. With the points moved by 6 the curve runs from x = 6 to x
  // = 10; samples kept from the first jump would still begin at 0.
  EXPECT_EQ(v->currJumpPointIndex, 0);
  EXPECT_EQ(v->curvePoints.front(), Vector3(6, 0, 0));
  EXPECT_NEAR(v->curvePoints.back().x, 10.0f, 1e-3f);
  for (int i = 0; i < 300 && v->currEnemyState == EnemyState::Jumping; ++i) Frames(1, kFrame);
  EXPECT_NEAR(v->transform()->position().x, 10.0f, 0.6f);
}

// What stands on each side of a two-sided enemy, whether it should attack, and where it should
// then aim.
struct SideCase {
  const char* name;
  const char* right;  // what stands to the right: "" nothing, "villan", "bear", "boy"
  const char* left;
  bool attacks;
  float targetX;  // the sensed side's hit point x plus half a unit along the sweep
};
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

class EnemyTwoSidedTest : public EnemyTest, public ::testing::WithParamInterface<SideCase> {
 protected:
  // The boy is a plain box carrying the Player tag and layer, which is all that the sweep needs,
  // while the villan and the bear are real enemies so that their kind can be told apart.
  void Place(const std::string& what, float x) {
    if (what == "villan") MakeVillan({x, 0, 0}, "Other");
    if (what == "bear") MakeEnemy<Bear>({x, 0, 0}, "Other");  // its touch trigger is 1 wide
    if (what == "boy") MakeBox("Boy", {x, 0.8f, 0}, "Player", "Player");
  }
};

TEST_P(EnemyTwoSidedTest, SameKindOnTheRightBlocksTheAttack) {
  const SideCase& c = GetParam();
  MakeGroundSpan(-20, 20);
  Villan* v = MakeVillan({0, 0, 0});
  // Patrolling makes the enemy look both ways, as setting both direction flags does in the tests
  // below.
  v->isPatrolling = true;  // two-sided, with no route
  Place(c.right, 4);
  Place(c.left, -4);
  Frames(2, kFrame);
  EXPECT_EQ(v->CanAttack(), c.attacks);
  if (c.attacks) {
    EXPECT_NEAR(v->targetPosition.x, c.targetX, 0.05f);
    EXPECT_NEAR(v->targetPosition.y, 1.2f, 0.55f) << "1.2 above the sensed point";
  }
}

// The right side is judged first. A villan there blocks the attack even with the boy on the left,
// while a boy there is attacked even with a villan on the left. A bear is another kind and counts
// as a target: its face at 4 - 0.5 plus the half unit gives an aim of x = 4.
INSTANTIATE_TEST_SUITE_P(
    Sides, EnemyTwoSidedTest,
    ::testing::Values(SideCase{"boy_right", "boy", "", true, 4 - 0.3f + 0.5f},
                      SideCase{"boy_left", "", "boy", true, -4 + 0.3f - 0.5f},
                      SideCase{"villan_right_blocks_boy_left", "villan", "boy", false, 0},
                      SideCase{"bear_right_is_a_target", "bear", "boy", true, 4 - 0.5f + 0.5f},
                      SideCase{"villan_left_blocks", "", "villan", false, 0},
                      SideCase{"boy_right_wins_over_villan_left", "boy", "villan", true, 4 - 0.3f + 0.5f},
                      SideCase{"nothing", "", "", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, TwoSidedSweepAimsOnePointTwoAboveTheSensedPoint) {
  Villan* v = MakeVillan({0, 0, 0});
  v->canAttackRightward = v->canAttackLeftward = true;
  MakeBox("Target", {5, 0.3f, 0}, "Player", "Player", {0.6f, 0.6f, 0.6f});
  Frames(1, kFrame);
  ASSERT_TRUE(v->CanAttack());
  // The box of half-size 0.5 meets the target's face at x = 4.7; the point lies on that face.
  EXPECT_NEAR(v->targetPosition.x, 4.7f + 0.5f, 1e-3f);
  // The target spans heights 0 to 0.6. The tolerance accepts a contact point up to about 0.3 high,
  // lifted by 1.2.
  EXPECT_NEAR(v->targetPosition.y, 1.2f, 0.31f);
}

TEST_F(EnemyTest, OneSidedSweepStartsAtTheMuzzleAndAnyHitCounts) {
  MakeGroundSpan(-20, 20);
  Villan* v = MakeVillan({0, 0, 0});
  v->canAttackLeftward = true;
  // It stands on the right, so it also shows that a leftward enemy does not look that way.
  MakeBox("Low", {4, 0.3f, 0}, "Untagged", "Player", {0.6f, 0.6f, 0.6f});  // below the muzzle's box
  Frames(1, kFrame);
  EXPECT_FALSE(v->CanAttack()) << "nothing to the left";
  MakeBox("Crate", {-4, 1.2f, 0}, "Untagged", "Player", {0.6f, 0.6f, 0.6f});
  Frames(1, kFrame);
  const auto log = Logged([&] { EXPECT_TRUE(v->CanAttack()) << "one-sided: even untagged hits count"; });
  EXPECT_EQ(Count(log, "Enemy Trigg Simple"), 1);
  // The crate's near face is at -4 + 0.3 = -3.7, and the half unit along the sweep takes the aim
  // to -4.2.
  EXPECT_NEAR(v->targetPosition.x, -3.7f - 0.5f, 1e-3f);
  // The crate itself is centred at 1.2; the lift of the two-sided mode would put the aim near 2.4.
  EXPECT_NEAR(v->targetPosition.y, 1.2f, 0.31f) << "no lift in one-sided mode";
}

TEST_F(EnemyTest, NoAttackWhileAnyTurnRuns) {
  MakeGroundSpan(-20, 20);
  Villan* v = MakeVillan({0, 0, 0});
  v->canAttackRightward = v->canAttackLeftward = true;
  MakeBox("Boy", {4, 0.8f, 0}, "Player", "Player");
  Frames(1, kFrame);
  // Shows that the boy can be attacked from here, so the refusal below is down to the turning.
  ASSERT_TRUE(v->CanAttack());
  v->StartCoroutine(v->Rotate(Quaternion::Euler(0, 90, 0)));
  // Two turns run together, so the rotating flag has to hold while either is under way and clear
  // once both are done.
  v->StartCoroutine(v->Rotate(Quaternion::Euler(0, -90, 0)));  // overlapping turns
  Frames(3, kFrame);
  EXPECT_TRUE(v->isRotating);
  EXPECT_FALSE(v->CanAttack());
  // 15 frames in all, a quarter of a second, by which time both turns have ended.
  Frames(12, kFrame);
  EXPECT_FALSE(v->isRotating);
  EXPECT_TRUE(v->CanAttack());
}

TEST_F(EnemyTest, PatrolWalksAtItsOwnHeightAndFacesAlongX) {
  MakeGroundSpan(-20, 20);
  GameObject* a = GameObject::Create("A");
  // The route points lie five units above and below the enemy, so a walk that followed their
  // height would show in the y check below.
  a->transform()->SetPosition({3, 5, 1});
  GameObject* b = GameObject::Create("B");
  b->transform()->SetPosition({-3, -5, 1});
  Villan* v = MakeVillan({0, 0, 1});
  v->targetLayer = Mask({"Player"});
  v->isPatrolling = true;
  v->patrolPoints = {a->transform(), b->transform()};
  Frames(1, kFrame);
  EXPECT_EQ(v->currEnemyState, EnemyState::Walking);
  EXPECT_EQ(v->targetPatrolPoint.get(), a->transform());

  // Two seconds, enough to reach the first point, turn and start toward the second.
  std::vector<std::string> log = Logged([&] { Frames(120, kFrame); });
  EXPECT_FLOAT_EQ(v->transform()->position().y, 0.0f);
  EXPECT_EQ(v->currPatrolPointIndex, 1);
  EXPECT_EQ(v->targetPatrolPoint.get(), b->transform());
  // The logged vector runs from the next point at x = -3 to the enemy near x = 3, so its x is
  // about 6, or 5.9 and a bit when the enemy stops slightly short.
  const auto turnLines = std::count_if(log.begin(), log.end(), [](const std::string& l) {
    return l.rfind("Dir Target Rotation = (5.9", 0) == 0 || l.rfind("Dir Target Rotation = (6.0", 0) == 0;
  });
  EXPECT_EQ(turnLines, 1) << "one turn, logged with the vector from the next point";
  // Facing along world x: its front (negative forward) points toward the next point.
  EXPECT_NEAR((-v->transform()->forward()).x, -1.0f, 1e-3f);
  EXPECT_NEAR(v->transform()->forward().z, 0.0f, 1e-3f);
  EXPECT_LT(v->transform()->position().x, 3.0f) << "on its way back";
}

TEST_F(EnemyTest, PatrolVolumesOfBothTagsHandOverTheirRoute) {
  for (const char* tag : {"PatrollingPosTrigg", "VillanPatrollingPosTrigg"}) {
    SCOPED_TRACE(tag);
    // Each tag gets a new world, so a route taken over in the first pass cannot satisfy the
    // second.
    World::Reset();
    LoadGame();
    MakeGroundSpan(-20, 20);
    GameObject* p = GameObject::Create("P");
    p->transform()->SetPosition({-5, 0, 0});
    GameObject* volume = MakeBox("Route", {0, 1, 0}, tag, "Ignore Raycast", {1, 1, 1}, true);
    volume->AddComponent<PatrollingPosTrigg>()->patrollingPositions = {p->transform()};
    Villan* v = MakeVillan({0, 0, 0});
    Frames(1, kFrame);
    // The handler is called directly, so the handover does not depend on when physics reports the
    // overlap.
    v->OnTriggerEnter(volume->GetComponent<Collider>());
    EXPECT_TRUE(v->isPatrolling);
    EXPECT_EQ(v->targetPatrolPoint.get(), p->transform());
    EXPECT_EQ(v->currEnemyState, EnemyState::Idle) << "the state is left alone";
    EXPECT_TRUE(v->isRotating) << "turning toward the route";
  }
}

TEST_F(EnemyTest, HazardsKillOnlyWhileArmedAndTheDeadDoNothing) {
  MakeGroundSpan(-20, 20);
  Villan* v = MakeVillan({0, 0, 0});
  GameObject* hazard = GameObject::Create("Saw");
  auto* obstacle = hazard->AddComponent<Obstacle>();
  // The blade has the tag and the collider while the Obstacle component sits on its parent, so the
  // armed flag has to be found through the hierarchy.
  GameObject* blade = MakeBox("Blade", {0, 1, 0}, "Obstacle", "Obstacle", {0.5f, 0.5f, 0.5f}, true);
  blade->transform()->SetParent(hazard->transform());
  Frames(1, kFrame);

  // The same touch is made twice with just this flag changed, so the death can be put down to the
  // arming.
  obstacle->active = false;
  v->OnTriggerEnter(blade->GetComponent<Collider>());
  EXPECT_FALSE(v->isDead);
  obstacle->active = true;
  v->OnTriggerEnter(blade->GetComponent<Collider>());
  EXPECT_TRUE(v->isDead);
  // The layer changes within the call itself, whereas the colliders and the body are checked after
  // a frame has passed.
  EXPECT_EQ(v->gameObject()->layer, Layer("Obstacle Transparent"));
  Frames(1, kFrame);
  EXPECT_TRUE(v->GetComponents<Collider>().empty());
  EXPECT_EQ(v->GetComponent<Rigidbody>(), nullptr);

  // The state machine is off: no landing, no falling, no sensing.
  MakeBox("Boy", {3, 0.8f, 0}, "Player", "Player");
  const Vector3 before = v->transform()->position();
  Frames(30, kFrame);
  EXPECT_EQ(v->currEnemyState, EnemyState::Idle);
  EXPECT_EQ(v->transform()->position(), before);
  // The boy stands three units away in plain view, so a living villan would have had something to
  // shoot at.
  EXPECT_TRUE(Bullets().empty());
}

}  // namespace
