// Gunmen: the turn, the tweened bullet to the sensed point, the point-blank kill, death by
// impulses, and the stand-alone shooter's one shot.
#include <gtest/gtest.h>

#include "enemies_test_support.h"

namespace {

// Follows gunmen and the stand-alone shooter through an attack, frame by frame at 1/60 s. A gunman
// gets its target from a sight sweep or a touch, turns for about 0.2 s, and then sends a tweened
// bullet or, at a touch, kills without one. The frame counts are chosen to fall on either side of
// these moments, so changing rotateSpeed or attackSpeed in the fixture shifts what they check.
TEST_F(EnemyTest, TheBoyTouchingAVillanFromBehindDiesAfterTheTurn) {
  MakeGroundSpan(-20, 20);
  Villan* v = MakeVillan({0, 0, 0});
  v->targetLayer = 0;  // it sees nothing coming
  // The front of an enemy is its negative forward axis. A yaw of 90 degrees points forward to +x,
  // and so the front to -x.
  v->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // its front looks to -x
  Character* boy = MakeBoy({1.0f, 0, 0});                        // just behind it, on +x
  Frames(1, kFrame);
  v->OnTriggerEnter(boy->GetComponent<Collider>());
  Frames(6, kFrame);  // 0.1 s
  EXPECT_NE(boy->currState, CharacterState::Dead) << "not at the touch";
  Frames(12, kFrame);  // past 0.2 s and the tween's first frame
  EXPECT_EQ(boy->currState, CharacterState::Dead);
  EXPECT_NEAR((-v->transform()->forward()).x, 1.0f, 1e-3f) << "faces the boy";
  EXPECT_TRUE(Bullets().empty()) << "point-blank: no bullet";
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Flash").size(), 1u);
  Frames(70, kFrame);
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Flash").empty()) << "the flash lasts 1 s";
}

TEST_F(EnemyTest, ABulletFliesLinearlyToTheSensedPointAndIsGoneThere) {
  MakeGroundSpan(-20, 20);
  Villan* v = MakeVillan({0, 0, 0});
  v->canAttackRightward = v->canAttackLeftward = true;
  v->attackSpeed = 10;
  // The crate's near face is at 6 - 0.3 = 5.7, and the sensed point lies 0.5 beyond it, at x =
  // 6.2.
  MakeBox("Crate", {6, 0.3f, 0}, "Target", "Player", {0.6f, 0.6f, 0.6f});
  Frames(1, kFrame);
  ASSERT_EQ(v->currEnemyState, EnemyState::Attacking);
  const Vector3 aim = v->targetPosition;
  EXPECT_NEAR(aim.x, 5.7f + 0.5f, 1e-3f);

  // The flight time is set when the attack starts, from where the muzzle was then.
  const float flight = Vector3::Distance(v->attackDetectionOrigin->position(), aim) / 10.0f;
  std::vector<Vector3> path;
  // Records the bullet's position on each frame and ends once a bullet has been seen and is gone.
  // The cap of 120 frames keeps a shot that never comes from hanging the test.
  for (int i = 0; i < 120; ++i) {
    Frames(1, kFrame);
    auto bullets = GameObject::FindGameObjectsWithTag("Bullet");  // the one due to go too
    ASSERT_LE(bullets.size(), 1u);
    if (!bullets.empty()) path.push_back(bullets.front()->transform()->position());
    else if (!path.empty()) break;
  }
  ASSERT_GE(path.size(), 5u);
  // Linear: equal steps between frames, the whole way in the flight time.
  const float step = Vector3::Distance(path[1], path[2]);
  EXPECT_LE(Vector3::Distance(path.back(), aim), step + 1e-3f) << "it ends on the sensed point";
  // The two parts add up to the whole distance only if the last position lies on the segment from
  // the first position to the aim.
  EXPECT_NEAR(Vector3::Distance(path.back(), aim) + Vector3::Distance(path.front(), path.back()),
              Vector3::Distance(path.front(), aim), 1e-3f) << "in a straight line";
  EXPECT_NEAR(Vector3::Distance(path[2], path[3]), step, 1e-3f);
  EXPECT_NEAR(Vector3::Distance(path[path.size() - 3], path[path.size() - 2]), step, 1e-3f);
  // At the first recorded position one frame of the flight has passed, so the remaining way is
  // covered in flight - kFrame; dividing by 60 gives the step per frame.
  EXPECT_NEAR(step, Vector3::Distance(path[0], aim) / (flight - kFrame) / 60.0f, 0.01f);
  Frames(30, kFrame);
  EXPECT_TRUE(Bullets().empty());
  EXPECT_EQ(v->currEnemyState, EnemyState::Attacking) << "one sighting, one shot";
}

TEST_F(EnemyTest, TheBulletKillsTheBoyOnItsWay) {
  MakeGroundSpan(-20, 20);
  Villan* v = MakeVillan({0, 0, 0});
  v->canAttackRightward = v->canAttackLeftward = true;
  Character* boy = MakeBoy({5, 0, 0});
  // The turn takes about 0.2 s and 5 units at speed 10 about 0.5 s, well within the 2 s allowed.
  for (int i = 0; i < 120 && boy->currState != CharacterState::Dead; ++i) Frames(1, kFrame);
  EXPECT_EQ(boy->currState, CharacterState::Dead);
}

TEST_F(EnemyTest, DeathThrowsTheRagdollByIndexAndEndsSensing) {
  MakeGroundSpan(-20, 20);
  Villan* v = MakeVillan({0, 0, 0});
  v->canAttackRightward = v->canAttackLeftward = true;
  std::vector<Rigidbody*> parts;
  for (int i = 0; i < 6; ++i) {
    GameObject* limb = GameObject::Create("Limb" + std::to_string(i));
    limb->transform()->SetParent(v->transform());
    // The limbs hang one unit apart above the 1.6 high body, with gravity off, so contacts and
    // falling don't disturb the velocities read below.
    limb->transform()->SetLocalPosition({0, 3.0f + i, 0});
    auto* rb = limb->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    limb->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    limb->layer = Layer("Obstacle Transparent");
    v->ragdollRBs.push_back(rb);
    parts.push_back(rb);
  }
  Frames(1, kFrame);
  v->Die();
  Frames(1, kFrame);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const Vector3 vel = parts[i]->velocity();
    // The sideways throw depends on the place in ragdollRBs: 2 and 4 go to +x, 5 to -x, and 0, 1
    // and 3 straight. Reordering the list changes which limb flies where.
    const float side = (i == 2 || i == 4) ? 10.0f : (i == 5 ? -10.0f : 0.0f);
    EXPECT_NEAR(vel.x, side, 0.2f);
    EXPECT_NEAR(vel.y, 10.0f, 0.3f);
    EXPECT_NEAR(vel.z, 20.0f, 0.3f);
  }
  // A target now stands in clear view. In 20 frames (0.33 s) a living gunman would have turned and
  // fired, and its bullet would still be in flight.
  MakeBox("Boy", {4, 0.8f, 0}, "Player", "Player");
  Frames(20, kFrame);
  EXPECT_TRUE(Bullets().empty());
}

TEST_F(EnemyTest, AShooterFiresOnceEvenWhenTheBoyCrossesAgain) {
  GameObject* go = GameObject::Create("Shooter");
  auto* shooter = go->AddComponent<ShooterVillan>();
  GameObject* muzzle = GameObject::Create("ShootPoint");
  muzzle->transform()->SetParent(go->transform());
  muzzle->transform()->SetLocalPosition({0.5f, 1.2f, 0});
  shooter->ShootPoint = muzzle->transform();
  shooter->playerLayer = Mask({"Player"});
  shooter->BulletPrefab = Templates::Get("test_shot");
  Frames(5, kFrame);
  EXPECT_FALSE(shooter->IsShootDone) << "nothing in sight";

  GameObject* boy = MakeBox("Boy", {30, 1.2f, 0}, "Player", "Player");
  Frames(5, kFrame);
  EXPECT_FALSE(shooter->IsShootDone) << "beyond 20 units";
  boy->transform()->SetPosition({8, 1.2f, 0});
  Frames(2, kFrame);
  // The flag is set at the sighting, before the turn and the shot, so a second sighting during the
  // turn can't start another shot.
  EXPECT_TRUE(shooter->IsShootDone);
  EXPECT_TRUE(Bullets().empty()) << "the turn comes first";
  Frames(15, kFrame);
  ASSERT_EQ(Bullets().size(), 1u);
  EXPECT_NEAR(go->transform()->eulerAngles().y, 270.0f, 0.1f);
  Frames(2, kFrame);
  EXPECT_GT(Bullets().front()->GetComponent<Rigidbody>()->velocity().x, 50.0f) << "driven by an impulse";

  // Takes the boy out of range and back in twice, staying 20 frames each time, long enough for a
  // turn and a shot.
  for (float x : {30.0f, 6.0f, 30.0f, 4.0f}) {
    boy->transform()->SetPosition({x, 1.2f, 0});
    Frames(20, kFrame);
  }
  EXPECT_LE(Bullets().size(), 1u) << "never a second shot";
  int spawned = 0;
  // Compares the start of the name only, so an instance whose name continues after the template's
  // still counts.
  for (GameObject* b : GameObject::FindGameObjectsWithTag("Bullet")) spawned += b->name.find("TestShot") == 0;
  EXPECT_EQ(spawned, 1);
}

}  // namespace
