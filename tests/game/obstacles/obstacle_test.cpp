// Obstacles: stored type numbers, arming and disarming, motion, the spring, the laser, the spikes
// filler that turns into floor, and the bomb's blast.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "game/obstacles/hazard_test_support.h"
#include "game/player/BezierPath.h"
#include "physics/BoxCollider.h"

namespace {

// Each row is checked in both directions: the name must parse to the number, and the number cast
// back must give the name. An enumerator inserted in the middle shifts the numbers after it and
// fails here, so new types belong at the end.
TEST(ObstacleTypeTest, KeepsItsStoredNumbers) {
  const std::pair<const char*, int> table[] = {
      {"Spikes", 0},  {"RotatingSpikes", 1}, {"RopeSlider", 2}, {"SpikesFiller", 3}, {"Weight", 4},
      {"Blade", 5},   {"CircularBlade", 6},  {"ChainsawSlider", 7}, {"Spring", 8},   {"Cannon", 9},
      {"Bomb", 10},   {"MovingRotator", 11}, {"Laser", 12},     {"CannonBall", 13}};
  for (const auto& [name, number] : table) {
    ObstacleType t{};
    // Stops at a name that does not parse; t would otherwise still hold its zero value, which is
    // also the number of Spikes.
    ASSERT_TRUE(EnumFromName(name, t)) << name;
    EXPECT_EQ(static_cast<int>(t), number) << name;
    EXPECT_EQ(EnumName(static_cast<ObstacleType>(number)), name);
  }
}

class ObstacleTest : public HazardTest {};

// Each row states what Activate leaves on the body. SpikesFiller, Weight and Bomb become dynamic
// with rotation frozen, the two blades become dynamic and free to turn, and the two spikes stay
// kinematic. Deactivate must bring every row back to the same state: unarmed, kinematic, rotation
// frozen.
TEST_F(ObstacleTest, ActivateAndDeactivateSetTheBodyByType) {
  struct Case {
    ObstacleType type;
    bool kinematicAfterActivate;
    bool frozenAfterActivate;
  };
  const Case cases[] = {
      {ObstacleType::SpikesFiller, false, true}, {ObstacleType::Weight, false, true},
      {ObstacleType::Bomb, false, true},         {ObstacleType::Blade, false, false},
      {ObstacleType::CircularBlade, false, false}, {ObstacleType::Spikes, true, false},
      {ObstacleType::RotatingSpikes, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.type));
    Obstacle* o = MakeObstacle(c.type);
    Frames(1);
    auto* body = o->GetComponent<Rigidbody>();
    ASSERT_TRUE(body->isKinematic()) << "kinematic as configured at the first frame";
    // The log is captured around this one call, so lines written while the obstacle was set up do
    // not enter the count below.
    const auto lines = Logged([&] { o->Activate(); });
    EXPECT_TRUE(o->active);
    EXPECT_EQ(body->isKinematic(), c.kinematicAfterActivate);
    EXPECT_EQ(body->freezeRotation(), c.frozenAfterActivate);
    // The logged text is matched letter for letter. It must appear exactly once for a type whose
    // rotation gets frozen and not at all otherwise: once for Bomb, zero times for Blade.
    EXPECT_EQ(Count(lines, "truw"), c.frozenAfterActivate ? 1 : 0);
    o->Deactivate();
    EXPECT_FALSE(o->active);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(body->freezeRotation());
  }
}

TEST_F(ObstacleTest, SpinsAndSlidesOnlyWhileArmed) {
  Obstacle* spinner = MakeObstacle(ObstacleType::RotatingSpikes);
  spinner->rotationSpeed = 90;
  Obstacle* reversed = MakeObstacle(ObstacleType::MovingRotator, {3, 0, 0});
  reversed->rotationSpeed = 90;
  reversed->rotationAxis = true;
  // Set directly instead of through Activate, so this one turns from the first frame while the
  // spinner waits 30 frames to be armed.
  reversed->active = true;
  Frames(30);
  EXPECT_NEAR(spinner->transform()->eulerAngles().z, 0, 1e-3) << "not armed";
  spinner->Activate();
  // At 60 frames a second the spinner has been armed for 1 s and turns 90 degrees. The reversed
  // one has run 30 + 60 frames, or 1.5 s, which is 135 degrees the other way and reads as 360 -
  // 135 = 225.
  Frames(60);
  EXPECT_NEAR(spinner->transform()->eulerAngles().z, 90, 1.0f);
  EXPECT_NEAR(reversed->transform()->eulerAngles().z, 360 - 135, 1.0f) << "the other way round";

  // The slider's knob travels between its stops and turns back near each.
  Obstacle* slider = MakeObstacle(ObstacleType::RopeSlider, {0, 5, 0});
  GameObject* knob = GameObject::Create("Knob");
  knob->transform()->SetParent(slider->transform(), false);
  // The knob is a child of the slider, so its stops are local coordinates and the slider's own
  // height of 5 does not enter the checks on x.
  slider->knob = knob->transform();
  slider->startPos = {-1, 0, 0};
  slider->endPos = {1, 0, 0};
  slider->moveSpeed = 2;
  slider->movementDir = true;
  slider->active = true;
  // The extremes are gathered on every frame, because the knob's position after the last one would
  // not tell how far it had travelled. The 180 frames are 3 s, long enough at speed 2 to reach
  // both stops, which are 2 units apart.
  float minX = 0, maxX = 0;
  bool turned = false;
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    const float x = knob->transform()->localPosition().x;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    if (!slider->movementDir) turned = true;
  }
  EXPECT_TRUE(turned);
  EXPECT_GT(maxX, 0.9f);
  // One step at speed 2 is 2 / 60, about 0.033, so a knob that turns on the first frame past its
  // stop stays below 1.05.
  EXPECT_LT(maxX, 1.05f) << "overshoots by at most a step";
  EXPECT_LT(minX, -0.9f);
}

TEST_F(ObstacleTest, PathChainsawFollowsItsPointsInOrderAndLoops) {
  GameObject* saw = Spawn("hazard_chainsaw_path", {0, 2, 0});
  auto* o = saw->GetComponent<Obstacle>();
  Transform* knob = o->knob;
  Frames(1);
  o->Activate();
  // Points: (-1.5, 0), (1.5, 0), (1.5, -1.5), (-1.5, -1.5), back to (-1.5, 0); 2 units/s with a
  // 0.2 s turn after each leg.
  Frames(1 + 90);  // the first leg lasts 1.5 s
  EXPECT_NEAR(knob->position().x, 1.5f, 0.1f);
  EXPECT_NEAR(knob->position().y, 2.0f, 0.1f);
  // The turn of 0.2 s takes 12 frames and the leg of 1.5 units at 2 units a second takes 45. The
  // saw was spawned at height 2, so the lower corner lies at 2 - 1.5 = 0.5 in world space.
  Frames(12 + 45);  // the turn, then the short leg down
  EXPECT_NEAR(knob->position().x, 1.5f, 0.1f);
  EXPECT_NEAR(knob->position().y, 0.5f, 0.1f);
  // Two long legs of 1.5 s, two short ones of 0.75 s and four turns of 0.2 s make 5.3 s, about 318
  // frames. After one full loop the knob must be back at the corner just checked; the wider
  // tolerance takes up the rounding to whole frames.
  const float loop = 2 * (1.5f + 0.75f) + 4 * 0.2f;
  Frames(static_cast<int>(loop * 60));
  EXPECT_NEAR(knob->position().x, 1.5f, 0.15f) << "round again";
  EXPECT_NEAR(knob->position().y, 0.5f, 0.15f);
}

// The handlers are called directly, so no real overlap is needed. The spring comes armed from its
// template, and its active flag is what separates the first touch from later ones.
TEST_F(ObstacleTest, SpringBouncesOnlyTheFirstTime) {
  GameObject* go = Spawn("hazard_spring");
  auto* spring = go->GetComponent<Obstacle>();
  auto* anim = go->GetComponent<Animator>();
  Frames(1);
  Collider* boy = Tagged("Player");
  Collider* enemy = Tagged("Enemy");
  Collider* ground = Tagged("Ground");

  spring->OnTriggerEnter(ground);
  EXPECT_TRUE(spring->active) << "only the boy or an enemy sets it off";
  spring->OnTriggerEnter(boy);
  EXPECT_FALSE(spring->active);
  EXPECT_EQ(anim->currentStateName(), "Spring");
  // The animation has to be back in Idle before the second round of touches. Otherwise the state
  // left by the first bounce could not be told from that of a second one.
  Frames(60);
  ASSERT_EQ(anim->currentStateName(), "Idle") << "the bounce played out";
  spring->OnTriggerEnter(enemy);
  spring->OnTriggerEnter(boy);
  // No frame is needed before this check, since the first touch changed the state name as soon as
  // its handler returned.
  EXPECT_EQ(anim->currentStateName(), "Idle") << "a spring bounces once";
}

TEST_F(ObstacleTest, SpringSamplesItsJumpCurveAtTheFirstFrame) {
  Obstacle* spring = MakeObstacle(ObstacleType::Spring);
  const Vector3 at[] = {{0, 0, 0}, {1, 3, 0}, {2, 0, 0}};
  for (const Vector3& p : at) {
    GameObject* point = GameObject::Create("JumpPoint");
    point->transform()->SetPosition(p);
    // The points have to be in place before the first frame, because that is when the spring
    // samples them.
    spring->jumpPoints.push_back(point->transform());
  }
  Frames(1);
  // With 101 samples the parameter moves in steps of 0.01, so index 50 is the exact middle. There
  // the height is 0.25 * 0 + 0.5 * 3 + 0.25 * 0 = 1.5. The size is asserted because that index is
  // read next.
  ASSERT_EQ(spring->curvePoints.size(), 101u);
  EXPECT_EQ(spring->curvePoints.front(), at[0]);
  EXPECT_NEAR(spring->curvePoints[50].y, 1.5f, 1e-3) << "a quadratic curve peaks halfway at half the control";
  // Compared without tolerance: the spring and BezierPath have to produce identical points, not
  // merely similar ones.
  EXPECT_EQ(spring->curvePoints, BezierPath::GenerateCurvePoints(spring->jumpPoints)) << "the boy's sampling";

  // On the ground it settles upright and loses its joint.
  spring->gameObject()->AddComponent<HingeJoint>();
  // Tilted by 20 degrees so that the return to the identity rotation is a visible change.
  spring->transform()->SetRotation(Quaternion::Euler(0, 0, 20));
  spring->OnCollisionEnter(Touching(Tagged("Ground")));
  EXPECT_EQ(static_cast<int>(spring->GetComponent<Rigidbody>()->constraints()), 122);
  EXPECT_EQ(spring->transform()->rotation(), Quaternion::identity);
  // The joint is looked for a frame later, whereas the constraints and the rotation must hold as
  // soon as the handler returns.
  Frames(1);
  EXPECT_EQ(spring->GetComponent<Joint>(), nullptr);
}

TEST_F(ObstacleTest, LaserEnteredOnceLosesItsBeamsAndStopsKilling) {
  GameObject* go = Spawn("hazard_laser_box", {0, 4, 0});
  auto* laser = go->GetComponent<Obstacle>();
  Frames(1);
  ASSERT_EQ(go->transform()->childCount(), 2);
  Transform* beam = go->transform()->GetChild(0);
  EXPECT_FLOAT_EQ(beam->localScale().y, laser->lenght) << "beams take the laser's length";
  EXPECT_FLOAT_EQ(beam->localScale().x, 0.07f);
  // A beam's world size is its own scale times that of the box, so a box stretched along with its
  // beams would lengthen them twice.
  EXPECT_FLOAT_EQ(go->transform()->localScale().y, 1.0f) << "the box keeps its own";

  // Both boys stand far below the laser, so what reaches them is what the test sends. The second
  // is needed because the first is already dead when the disarmed laser is tried.
  Character* boy = MakeBoy({0, -20, 0});
  Character* later = MakeBoy({5, -20, 0});
  Frames(1);
  // Both sides hear of the same entry, in either order: the boy who walked in dies.
  laser->OnTriggerEnter(boy->GetComponent<Collider>());
  // The laser has already handled the entry, yet its beam must still kill here. Disarming and the
  // removal of the beams are therefore checked after the next frame; a beam made harmless inside
  // the laser's own handler would spare the boy.
  boy->OnTriggerEnter(beam->GetComponent<Collider>());
  EXPECT_EQ(boy->currState, CharacterState::Dead);
  Frames(1);
  EXPECT_FALSE(laser->active);
  EXPECT_EQ(go->transform()->childCount(), 0) << "the beams are gone";
  EXPECT_TRUE(go->activeSelf()) << "the box stays";
  // Whatever lethal part it might still have, it is disarmed.
  Collider* stray = Tagged("Obstacle");
  // The stray part carries the lethal tag and is tied to the laser by parentage alone, so sparing
  // the boy has to come from the laser's state and not from the tag.
  stray->transform()->SetParent(go->transform(), false);
  later->OnTriggerEnter(stray);
  EXPECT_NE(later->currState, CharacterState::Dead) << "a disarmed laser does not kill";
}

TEST_F(ObstacleTest, SpikesFillerLandingInAPitBecomesFloorTheBoyLandsAndRunsOn) {
  LoadGame();
  GameObject* lava = GameObject::Create("Lava");
  lava->tag = "Pit";
  lava->transform()->SetPosition({0, -0.5f, 0});
  // The box is 1 high and centred at -0.5, which puts the surface of the lava at height 0.
  lava->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
  GameObject* go = Spawn("hazard_spikes_filler", {0, 3, 0});
  auto* filler = go->GetComponent<Obstacle>();
  Frames(1);
  filler->Activate();
  Frames(90);
  EXPECT_EQ(go->tag, "Ground");
  EXPECT_EQ(go->layer, LayerMask::NameToLayer("Ground"));
  EXPECT_TRUE(go->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(go->transform()->rotation(), Quaternion::identity);
  // The filler's centre is 0.45 below its top. Resting on a surface at 0, the centre sits near
  // 0.45 and the top near 0.9.
  const float top = go->transform()->position().y + 0.45f;
  EXPECT_NEAR(top, 0.9f, 0.15f) << "resting on the lava";

  // The boy dropped onto it lands, and runs along his route over it.
  auto* rope = MakeRope({-0.5f, top + 6, 0}, 12);
  Character* boy = MakeHangingBoy({rope});
  GameObject* point = GameObject::Create("Point");
  point->transform()->SetPosition({0.8f, top + 1, 0});
  boy->GetComponent<CharacterMovement>()->destPoints = {point->transform()};
  Frames(30);
  CutRope(rope, 4);
  // A state is recorded when it differs from the last one, so the order matters and the time spent
  // in each does not. If the boy does not reach Running within 300 frames, or 5 s, the list ends
  // early and the comparison fails.
  std::vector<CharacterState> seen;
  for (int i = 0; i < 300 && boy->currState != CharacterState::Running; ++i) {
    Frames(1);
    if (seen.empty() || seen.back() != boy->currState) seen.push_back(boy->currState);
  }
  EXPECT_EQ(seen, (std::vector<CharacterState>{CharacterState::Falling, CharacterState::Landing,
                                               CharacterState::Running}));
  EXPECT_GT(boy->transform()->position().y, top - 0.2f) << "on the filler, not in the lava";
}

// The outcome follows the distance, not the contact: a boy who sets the bomb off himself but
// stands out of its reach survives.
struct BombCase {
  const char* name;
  float boyDistance;  // from the bomb, sideways
  bool touchesBoy;    // the contact that sets the bomb off is the boy himself
  bool boyDies;
};

class BombTest : public HazardTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombTest, KillsTheBoyOnlyWhenTheSweepReportsHim) {
  const BombCase& c = GetParam();
  GameObject* go = Spawn("hazard_bomb", {0, 3, 0});
  auto* bomb = go->GetComponent<Obstacle>();
  // The raw pointer cannot be used once the object is destroyed; the Ref then tests false, which
  // is what the last check relies on.
  const Ref<GameObject> bombRef = go;
  bomb->bombRadius = 1.5f;
  // With the bomb at height 3 and the boy at 2.2, a sideways distance of 0.5 puts him about 0.94
  // away, inside the radius of 1.5. At 6 he is about 6.05 away.
  Character* boy = MakeBoy({c.boyDistance, 2.2f, 0});
  Frames(2);
  Collider* trigger = c.touchesBoy ? boy->GetComponent<Collider>() : Tagged("Ground");
  bomb->OnCollisionEnter(Touching(trigger));
  EXPECT_EQ(boy->currState == CharacterState::Dead, c.boyDies);
  // Switched off but not yet destroyed; the object lives on until the explosion is over.
  EXPECT_FALSE(go->activeSelf()) << "the bomb is gone at once";
  auto* effect = Named("BombExplosion");
  ASSERT_TRUE(effect) << "the explosion shows";
  EXPECT_EQ(effect->transform()->localScale(), Vector3(2, 2, 2));
  // 5 s of frames with five to spare, so the removal need not fall on an exact frame.
  Frames(5 * 60 + 5);
  EXPECT_FALSE(Named("BombExplosion"));
  EXPECT_FALSE(bombRef) << "destroyed with its effect";
}

// The name of each case ends the test's name, as in .../Near. It has to be unique and made of
// letters, digits or underscores, or the framework rejects it.
INSTANTIATE_TEST_SUITE_P(Blast, BombTest,
                         ::testing::Values(BombCase{"Near", 0.5f, false, true}, BombCase{"Far", 6.0f, false, false},
                                           BombCase{"TouchedButOutOfReach", 6.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstacleTest, BladeAndWeightComeToRestHarmlessOnTheGround) {
  GameObject* blade = Spawn("hazard_blade");
  GameObject* weight = Spawn("hazard_weight", {4, 0, 0});
  Frames(1);
  auto* b = blade->GetComponent<Obstacle>();
  auto* w = weight->GetComponent<Obstacle>();
  // Activation makes both bodies dynamic, so finding them kinematic later proves that the landing
  // stopped them.
  b->Activate();
  w->Activate();
  b->OnCollisionEnter(Touching(Tagged("Ground")));
  EXPECT_FALSE(b->active);
  EXPECT_TRUE(blade->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(blade->transform()->GetChild(0)->GetComponent<Collider>()->isTrigger());
  EXPECT_TRUE(blade->transform()->GetChild(1)->GetComponent<Collider>()->isTrigger());

  Collider* kill = weight->transform()->GetChild(0)->GetComponent<Collider>();
  // The killing part must start as a trigger, or finding it solid afterwards would prove nothing.
  // The weight hears of the ground through OnTriggerEnter, while the blade above hears of it as a
  // collision.
  ASSERT_TRUE(kill->isTrigger());
  w->OnTriggerEnter(Tagged("Ground"));
  EXPECT_TRUE(weight->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(kill->isTrigger());
  EXPECT_EQ(kill->gameObject()->layer, LayerMask::NameToLayer("Obstacle Transparent"));
  EXPECT_TRUE(w->active) << "a weight on the ground stays armed";
}

}  // namespace

namespace {

TEST_F(ObstacleTest, CircularBladeBreaksLooseAndTurnsHarmlessAfterItsHit) {
  GameObject* go = Spawn("hazard_circular_blade", {0, 2, 0});
  go->AddComponent<HingeJoint>();
  auto* saw = go->GetComponent<Obstacle>();
  saw->active = true;
  Character* boy = MakeBoy({0, -20, 0});
  Frames(1);
  saw->OnTriggerEnter(Tagged("Rope"));
  // The joint's removal shows a frame after the touch, so the rope's touch gets the same frame
  // before the joint is found intact.
  Frames(1);
  EXPECT_TRUE(go->GetComponent<Joint>()) << "ropes do not break it loose";
  // The saw hears of the touch first; the boy it touched still dies.
  Collider* kill = go->transform()->GetChild(0)->GetComponent<Collider>();
  saw->OnTriggerEnter(boy->GetComponent<Collider>());
  boy->OnTriggerEnter(kill);
  EXPECT_EQ(boy->currState, CharacterState::Dead);
  Frames(1);
  EXPECT_FALSE(go->GetComponent<Joint>());
  EXPECT_FALSE(saw->active);
  EXPECT_EQ(go->layer, LayerMask::NameToLayer("Obstacle Transparent"));
}

}  // namespace

namespace {

TEST_F(ObstacleTest, LaserGroundRulesDifferBetweenContactAndTrigger) {
  for (const bool solid : {true, false}) {
    SCOPED_TRACE(solid ? "collision" : "trigger");
    // Each pass has its own laser, ten units from the other's place, so the first landing leaves
    // no state behind for the second.
    Obstacle* laser = MakeObstacle(ObstacleType::Laser, {solid ? -5.0f : 5.0f, 0, 0}, false);
    laser->active = true;
    Frames(1);
    Collider* ground = Tagged("Ground");
    if (solid) laser->OnCollisionEnter(Touching(ground));
    else laser->OnTriggerEnter(ground);
    EXPECT_TRUE(laser->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(laser->GetComponent<Collider>()->isTrigger());
    // Both ways of touching the ground make the body kinematic and the collider a trigger. The
    // active flag alone differs: false after the collision, still true after the trigger.
    EXPECT_EQ(laser->active, !solid) << "only a solid landing disarms it";
  }
}

TEST_F(ObstacleTest, BallsGoOnHittingSomeoneAndWeightsStopOnTheBoy) {
  Obstacle* ball = MakeObstacle(ObstacleType::CannonBall, {-5, 0, 0}, false);
  Obstacle* weight = MakeObstacle(ObstacleType::Weight, {5, 0, 0}, false);
  weight->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
  const Ref<GameObject> ballObject = ball->gameObject();
  Frames(1);
  ball->OnTriggerEnter(Tagged("Ground"));
  // Gives a removal time to happen; checked at once, a ball already marked for destruction could
  // still look alive.
  Frames(1);
  EXPECT_TRUE(ballObject) << "the ground does not stop a ball";
  ball->OnTriggerEnter(Tagged("Enemy"));
  weight->OnCollisionEnter(Touching(Tagged("Character")));
  Frames(1);
  EXPECT_FALSE(ballObject);
  EXPECT_TRUE(weight->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(weight->transform()->rotation(), Quaternion::identity);
}

}  // namespace
