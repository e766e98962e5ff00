// The cannon: what it shoots at, how often, and that one sighting makes one shot.
#include <gtest/gtest.h>

#include "game/enemies/Bear.h"
#include "game/enemies/Villan.h"
#include "game/obstacles/hazard_test_support.h"
#include "physics/BoxCollider.h"

namespace {

class CannonTest : public HazardTest {
 protected:
  // The shipped cannon aiming along +x at 3 units' height; its balls stay at the muzzle so they
  // never reach the target.
  Obstacle* MakeCannon(float firstCooldown) {
    GameObject* go = Spawn("hazard_cannon", {0, 2.25f, 0});
    auto* cannon = go->GetComponent<Obstacle>();
    cannon->fireForce = 0;
    cannon->fireRateTime = firstCooldown;
    return cannon;
  }
  // Something standing in the line of fire, on `layer`, tagged `tag`.
  template <class T>
  static T* Target(const char* tag, const char* layer) {
    GameObject* go = GameObject::Create("Target");
    go->tag = tag;
    go->layer = LayerMask::NameToLayer(layer);
    go->transform()->SetPosition({6, 3, 0});
    go->AddComponent<BoxCollider>()->SetSize({0.6f, 2, 0.6f});
    return go->AddComponent<T>();
  }
  static int Balls() {
    int n = 0;
    for (Obstacle* o : Object::FindObjectsOfType<Obstacle>())
      if (o->obstacleType == ObstacleType::CannonBall && !o->destroyRequested()) ++n;
    return n;
  }
  // Game times of the shots over `seconds`.
  std::vector<float> Shots(Obstacle* cannon, float seconds) {
    std::vector<float> at;
    bool ready = cannon->canFire;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frames(1);
      if (ready && !cannon->canFire) at.push_back(Time::time);
      ready = cannon->canFire;
    }
    return at;
  }
};

TEST_F(CannonTest, FirstCooldownIsTheConfiguredOneThenOneSecond) {
  Obstacle* cannon = MakeCannon(2.5f);
  Target<Character>("Player", "Player");
  const std::vector<float> shots = Shots(cannon, 6.5f);
  ASSERT_GE(shots.size(), 4u);
  const float frame = 1.0f / 60;
  EXPECT_NEAR(shots[0], 0.15f, 3 * frame) << "seen at once, fired 0.15 s later";
  EXPECT_NEAR(shots[1] - shots[0], 2.5f + 0.15f, 3 * frame);
  EXPECT_NEAR(shots[2] - shots[1], 1.0f + 0.15f, 3 * frame);
  EXPECT_NEAR(shots[3] - shots[2], 1.0f + 0.15f, 3 * frame);
  EXPECT_EQ(Balls(), static_cast<int>(shots.size())) << "a sighting over many frames makes one shot";
  EXPECT_TRUE(Named("CannonFlash")) << "with a muzzle flash";
}

TEST_F(CannonTest, TheBallLeavesAlongTheBarrelWithTheFireForce) {
  Obstacle* cannon = MakeCannon(1);
  cannon->fireForce = 9;
  cannon->transform()->SetRotation(Quaternion::Euler(0, 180, 0));  // aiming along -x
  Target<Character>("Player", "Player")->transform()->SetPosition({-30, 3, 0});
  Frames(1);
  const float muzzle = cannon->ShootPoint->position().x;  // before the barrel recoils
  Frames(16);  // seen at once, shot 0.15 s later, then a few steps of flight
  Obstacle* ball = nullptr;
  for (Obstacle* o : Object::FindObjectsOfType<Obstacle>())
    if (o->obstacleType == ObstacleType::CannonBall) ball = o;
  ASSERT_TRUE(ball);
  const Vector3 v = ball->GetComponent<Rigidbody>()->velocity();
  EXPECT_NEAR(v.x, -9.0f, 0.05f);
  EXPECT_NEAR(v.y, 0.0f, 0.05f);
  EXPECT_LT(ball->transform()->position().x, muzzle - 0.4f) << "it flies";
}

TEST_F(CannonTest, ShootsOnlyAtTheLivingBoyAndLivingGunmen) {
  enum Kind { kBoy, kGunman, kBear, kCrate, kNothing };
  struct Case {
    const char* name;
    Kind kind;
    bool dead;
    bool fires;
  };
  const Case cases[] = {
      {"living boy", kBoy, false, true},   {"dead boy", kBoy, true, false},
      {"living gunman", kGunman, false, true}, {"dead gunman", kGunman, true, false},
      {"bear", kBear, false, false},       {"crate", kCrate, false, false},
      {"nothing", kNothing, false, false},
  };
  // One cannon and target per case, each pair at its own height.
  std::vector<Obstacle*> cannons;
  std::vector<Component*> targets;
  for (size_t i = 0; i < std::size(cases); ++i) {
    Obstacle* cannon = MakeCannon(1);
    cannon->transform()->SetPosition({0, 2.25f + 12.0f * i, 0});
    cannon->active = false;  // armed once the targets are set up
    cannons.push_back(cannon);
    Component* t = nullptr;
    switch (cases[i].kind) {
      case kBoy: t = Target<Character>("Player", "Player"); break;
      case kGunman: t = Target<Villan>("Enemy", "Enemy"); break;
      case kBear: t = Target<Bear>("Enemy", "Enemy"); break;
      case kCrate: t = Target<Transform>("Untagged", "Player"); break;
      case kNothing: break;
    }
    if (t) {
      t->transform()->SetPosition({6, 3.0f + 12.0f * i, 0});
      // Kept still: only what the cannon does is under test.
      if (auto* body = t->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    }
    targets.push_back(t);
  }
  Frames(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (!cases[i].dead) continue;
    if (auto* boy = dynamic_cast<Character*>(targets[i])) boy->currState = CharacterState::Dead;
    if (auto* gunman = dynamic_cast<Villan*>(targets[i])) gunman->isDead = true;
  }
  for (Obstacle* cannon : cannons) cannon->Activate();
  const auto lines = Logged([&] { Frames(30); });
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(!cannons[i]->canFire, cases[i].fires) << cases[i].name;
  EXPECT_GT(Count(lines, "Cannon not Fire!"), 0) << "a miss is reported";
}

}  // namespace
