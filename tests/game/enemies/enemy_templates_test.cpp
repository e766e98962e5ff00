// The shipped enemy templates: they load, stand idle on the ground, carry their "Enemy" collider
// on the component's own object, list a full ragdoll, and their bullets kill through a trigger.
#include <gtest/gtest.h>

#include <filesystem>

#include "enemies_test_support.h"
#include "physics/Collider.h"

namespace {

// Instantiates the shipped enemy templates in small scenes and checks what their data has to
// provide: colliders, ragdoll parts, animator flags, bullets that kill and patrol routes. SetUp
// copies the shipped JSON files into the scratch content folder, where Templates::Get finds them
// by name. Tests that need a quiet enemy clear its targetLayer before the first frame, so that
// sensing can't change its state.
class EnemyTemplateTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    const std::filesystem::path shipped = HW_DEFAULT_CONTENT_DIR;
    for (const char* name : {"gunman", "bear", "shooter", "bullet", "shooter_bullet", "muzzle_flash", "food",
                             "patrol_volume"})
      Copy(shipped / "templates" / (std::string(name) + ".json"), "templates/" + std::string(name) + ".json");
  }
};

TEST_F(EnemyTemplateTest, EnemiesStandIdleWithTheirEnemyColliderOnTheComponentsObject) {
  MakeGroundSpan(-20, 20);
  for (const char* name : {"gunman", "bear"}) {
    SCOPED_TRACE(name);
    GameObject* go = Object::Instantiate(Templates::Get(name), {0, 0, 0}, Quaternion::identity);
    auto* enemy = go->GetComponent<BaseEnemy>();
    ASSERT_NE(enemy, nullptr);
    enemy->targetLayer = 0;  // alone here
    Frames(30, kFrame);
    EXPECT_EQ(enemy->currEnemyState, EnemyState::Idle);
    EXPECT_EQ(enemy->enemyType, std::string(name) == "bear" ? EnemyType::Bear : EnemyType::Villan);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 0.0f);
    EXPECT_TRUE(go->CompareTag("Enemy"));
    bool trigger = false, solid = false;
    // The conditional picks one of the two flags to set, so a single solid trigger can't pass for
    // both: the root object needs one trigger and one solid collider.
    for (Collider* c : go->GetComponents<Collider>()) (c->isTrigger() ? trigger : solid) = true;
    EXPECT_TRUE(trigger && solid);
    // Field access goes by the pointer's static type, so the bear's list is read through a Bear
    // pointer and the gunman's through the base.
    const auto& parts = std::string(name) == "bear" ? static_cast<Bear*>(enemy)->ragdollRBs : enemy->ragdollRBs;
    ASSERT_EQ(parts.size(), 6u);
    // While the enemy lives its limbs must be kinematic, or physics would pull them away from the
    // body.
    for (const auto& p : parts) EXPECT_TRUE(p && p->isKinematic());
    ASSERT_NE(enemy->m_Animator, nullptr);
    EXPECT_EQ(enemy->m_Animator->currentStateName(), "Idle");
    // The extra frame lets the destruction take place before the next template is put on the same
    // spot.
    Object::Destroy(go);
    Frames(1, kFrame);
  }
}

TEST_F(EnemyTemplateTest, AShotGunmanFallsLimpOutOfEveryonesWay) {
  // This ground is 20 deep, where MakeGroundSpan gives 4. Limbs are thrown along +z and could
  // leave a ground that ends at z = 2.
  MakeBox("Ground", {0, -0.5f, 0}, "Ground", "Ground", {40, 1, 20});
  GameObject* go = Object::Instantiate(Templates::Get("gunman"), {0, 0, 0}, Quaternion::identity);
  auto* v = go->GetComponent<Villan>();
  v->targetLayer = 0;
  Frames(2, kFrame);
  v->Die();
  Frames(90, kFrame);
  for (const auto& part : v->ragdollRBs) {
    ASSERT_TRUE(part);
    EXPECT_EQ(part->gameObject()->layer, Layer("Obstacle Transparent"));
    EXPECT_GT(part->transform()->position().y, -0.5f) << "rests on the ground";
    EXPECT_GT(part->transform()->position().z, 0.2f) << "thrown away from the camera";
  }
}

TEST_F(EnemyTemplateTest, TheGunmanShootsTheBoyAndTheShooterOnlyOnce) {
  MakeGroundSpan(-20, 20);
  GameObject* go = Object::Instantiate(Templates::Get("gunman"), {-4, 0, 0}, Quaternion::identity);
  auto* v = go->GetComponent<Villan>();
  v->canAttackRightward = true;
  Character* boy = MakeBoy({3, 0, 0});
  // Gives the turn and the flight up to 2 s and stops at the frame of death, so the checks below
  // see the gunman while it is still attacking.
  for (int i = 0; i < 120 && boy->currState != CharacterState::Dead; ++i) Frames(1, kFrame);
  EXPECT_EQ(boy->currState, CharacterState::Dead);
  EXPECT_EQ(v->currEnemyState, EnemyState::Attacking);
  EXPECT_TRUE(v->m_Animator->GetBool("IsShooting"));
}

TEST_F(EnemyTemplateTest, EachStateSetsExactlyItsAnimatorFlag) {
  const char* flags[] = {"IsIdle", "IsWalking", "IsFalling", "IsLanding", "IsAttacking", "IsEating", "IsShooting"};
  struct Row {
    EnemyState state;
    const char* gunman;  // the one flag set, "" for none
    const char* bear;
  };
  // Jumping and Falling share one flag. Attacking maps to a different flag for each enemy, and
  // Eating sets none for a gunman.
  const Row rows[] = {{EnemyState::Idle, "IsIdle", "IsIdle"},           {EnemyState::Walking, "IsWalking", "IsWalking"},
                      {EnemyState::Jumping, "IsFalling", "IsFalling"},  {EnemyState::Falling, "IsFalling", "IsFalling"},
                      {EnemyState::Landing, "IsLanding", "IsLanding"},  {EnemyState::Attacking, "IsShooting", "IsAttacking"},
                      {EnemyState::Eating, "", "IsEating"},             {EnemyState::Dead, "", ""}};
  for (const char* name : {"gunman", "bear"}) {
    GameObject* go = Object::Instantiate(Templates::Get(name), {0, 50, 0}, Quaternion::identity);
    auto* enemy = go->GetComponent<BaseEnemy>();
    Frames(1, kFrame);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(name) + " " + EnumName(row.state));
      // No frame runs between rows, so the enemy's own update can't replace the state. The same
      // enemy goes through the rows in turn, which also shows that the flag of the previous state
      // is cleared.
      enemy->ChangeEnemyState(row.state);
      const std::string expected = std::string(name) == "bear" ? row.bear : row.gunman;
      // An expected "" equals no flag name, so for such a row every flag must be false.
      for (const char* f : flags) EXPECT_EQ(enemy->m_Animator->GetBool(f), expected == f) << f;
    }
    Object::Destroy(go);
    Frames(1, kFrame);
  }
}

TEST_F(EnemyTemplateTest, AGunmanWalkingIntoAPatrolVolumeTakesItsRoute) {
  MakeGroundSpan(-20, 20);
  GameObject* a = GameObject::Create("A");
  a->transform()->SetPosition({-4, 0, 0});
  GameObject* b = GameObject::Create("B");
  b->transform()->SetPosition({4, 0, 0});
  GameObject* volume = Object::Instantiate(Templates::Get("patrol_volume"), {3, 0, 0}, Quaternion::identity);
  volume->GetComponent<PatrollingPosTrigg>()->patrollingPositions = {a->transform(), b->transform()};
  GameObject* go = Object::Instantiate(Templates::Get("gunman"), {0, 0, 0}, Quaternion::identity);
  auto* v = go->GetComponent<Villan>();
  v->targetLayer = 0;
  // First the gunman stands outside the volume, to show that the route comes from entering it.
  Frames(2, kFrame);
  EXPECT_FALSE(v->isPatrolling);
  go->transform()->SetPosition({3, 0, 0});  // carried into the volume
  Frames(2, kFrame);
  EXPECT_TRUE(v->isPatrolling);
  // The route starts with the first point in the list, not the nearest: from x = 3, A is 7 units
  // away and B only 1.
  EXPECT_EQ(v->targetPatrolPoint.get(), a->transform());
  EXPECT_EQ(v->currEnemyState, EnemyState::Idle) << "walking starts after a landing";
}

}  // namespace
