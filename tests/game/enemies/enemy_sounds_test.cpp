// The enemies' sounds play where the enemy acts (shot, charge, meal, death) and nowhere else;
// the debug drawing of sight boxes and rays lasts its time and only reaches a debug sink.
#include <gtest/gtest.h>

#include "enemies_test_support.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/enemies/DebugLines.h"
#include "game/sound/SoundManager.h"
#include "game/ui/UIManager.h"
#include "physics/PhysicsSystem.h"

namespace {

// Checks which enemy sounds are playing after chosen moments in a fight, and how long the debug
// lines of sight sweeps are kept. SetUp builds a sound manager scene from this table, with one
// audio source per effect, named like its sound type. Playing() looks the sources up by the same
// names, so expected lists must follow the table's order and not the order in which sounds began.
const char* const kEffects[] = {"Shooting", "BearAttack", "BearEating", "BearDie", "CharacterDied"};

class EnemySoundTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    UIManager::DisplayingSplashScreen = false;
    AudioListener::pause = false;
    AudioSystem::nullBackend().SetAllPaused(false);
    AudioClip::Create("enemy_test_blip", std::vector<float>(2000, 0.25f), 1, 1000);  // 2 s
    std::string rows, sources;
    // Rows and sources are built together because each row's reference, such as "Sound/Shooting",
    // must match the name of a child source. The comma goes before every entry but the first,
    // which keeps the JSON valid.
    for (const char* e : kEffects) {
      rows += std::string(rows.empty() ? "" : ", ") + R"({"soundType": ")" + e + R"(", "audioSource": {"ref": "Sound/)" +
              e + R"("}})";
      sources += std::string(sources.empty() ? "" : ", ") + R"({"name": ")" + e +
                 R"(", "components": [{"type": "AudioSource", "clip": "enemy_test_blip", "playOnAwake": false}]})";
    }
    // The base SetUp has already loaded a scene without these sources, so the world is emptied
    // before loading the one that has them.
    World::Reset();
    LoadGame(R"(, {"name": "Sound", "components": [{"type": "SoundManager", "soundDatas": [)" + rows +
             R"(]}], "children": [)" + sources + "]}");
    MakeGroundSpan(-20, 20);
  }
  // The effects playing now, in table order.
  static std::vector<std::string> Playing() {
    std::vector<std::string> on;
    for (const char* e : kEffects)
      if (SoundManager::Instance->transform()->Find(e)->gameObject()->GetComponent<AudioSource>()->isPlaying())
        on.push_back(e);
    return on;
  }
  using Sounds = std::vector<std::string>;
};

TEST_F(EnemySoundTest, AVillanSoundsItsShotAfterTheTurnAndItsDeath) {
  Villan* v = MakeVillan({0, 0, 0});
  v->attackSoundType = SoundType::Shooting;
  v->dieSoundType = SoundType::CharacterDied;
  Frames(30, kFrame);
  EXPECT_EQ(Playing(), Sounds{}) << "standing guard is silent";
  v->canAttackRightward = true;
  MakeBox("Crate", {5, 1.2f, 0}, "Untagged", "Player", {0.6f, 0.6f, 0.6f});
  Frames(2, kFrame);
  ASSERT_EQ(v->currEnemyState, EnemyState::Attacking);
  EXPECT_EQ(Playing(), Sounds{}) << "still turning";
  // Together with the two frames above this makes 17 frames, about 0.28 s, past the 0.2 s turn.
  // The 2 s clip is then still running when the death cry joins it.
  Frames(15, kFrame);
  EXPECT_EQ(Playing(), Sounds{"Shooting"});
  v->Die();
  Frames(1, kFrame);
  EXPECT_EQ(Playing(), (Sounds{"Shooting", "CharacterDied"}));
}

TEST_F(EnemySoundTest, ABearSoundsItsMealOnArrivalItsChargeAndItsDeath) {
  Bear* bear = MakeEnemy<Bear>({0, 0, 0});
  bear->attackSoundType = SoundType::BearAttack;
  bear->dieSoundType = SoundType::BearDie;
  bear->foodLayer = Mask({"Props"});
  bear->moveSpeed = 4;
  MakeBox("Food", {6, 0.4f, 0}, "Untagged", "Props", {0.6f, 0.6f, 0.6f});
  Frames(2, kFrame);
  ASSERT_TRUE(bear->isEatingFood);
  EXPECT_EQ(Playing(), Sounds{}) << "seeing food is silent";
  // The food's near face is at 5.7, about 1.4 s away at 4 units per second, so 120 frames (2 s)
  // leave some slack. Stopping at the first eating frame keeps the meal clip running for the later
  // checks.
  for (int i = 0; i < 120 && bear->currEnemyState != EnemyState::Eating; ++i) Frames(1, kFrame);
  EXPECT_EQ(Playing(), Sounds{"BearEating"});

  Character* boy = MakeBoy({bear->transform()->position().x - 3, 0, 0});
  Frames(1, kFrame);
  // No frame runs between this call and the check, so the sounds must start inside the call
  // itself.
  bear->OnTriggerEnter(boy->GetComponent<Collider>());
  EXPECT_EQ(Playing(), (Sounds{"BearAttack", "BearEating", "CharacterDied"})) << "the boy's own cry with it";
  bear->Die();
  EXPECT_EQ(Playing(), (Sounds{"BearAttack", "BearEating", "BearDie", "CharacterDied"}));
}

TEST_F(EnemySoundTest, SightBoxesReachOnlyADebugSinkAndLastASecond) {
  Villan* v = MakeVillan({0, 0, 0});
  v->canAttackRightward = true;
  // With an empty mask the sweeps find nothing, so the villain stays on guard and keeps sweeping.
  v->targetLayer = 0;
  Frames(5, kFrame);
  EXPECT_EQ(DebugLines::Count(), 0) << "nothing kept without a sink";

  // The sink counts into this local by reference, so it has to be cleared before the test returns.
  int drawn = 0;
  Physics::SetDebugLineSink([&](const Vector3&, const Vector3&, const Color&) { ++drawn; });
  Frames(1, kFrame);
  // Twelve edges and four diagonals per sweep; a villain sweeps twice a frame (its base step
  // and its own re-check).
  EXPECT_EQ(DebugLines::Count(), 32);
  EXPECT_GE(drawn, 32);
  v->canAttackRightward = false;
  v->targetLayer = Mask({"Player"});
  v->isPatrolling = true;  // two-sided sweeps draw nothing
  // After 30 frames (0.5 s) the lines are still kept; 35 more make about 1.08 s, past their one
  // second.
  Frames(30, kFrame);
  EXPECT_EQ(DebugLines::Count(), 32);
  Frames(35, kFrame);
  EXPECT_EQ(DebugLines::Count(), 0) << "gone after a second";
  Physics::SetDebugLineSink({});
}

}  // namespace
