// The boy's state machine on small fixtures: hanging and cutting, falling and landing, contacts
// by tag, winning and dying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character_test_support.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/CameraController.h"
#include "game/obstacles/Obstacle.h"
#include "game/sound/SoundManager.h"
#include "game/ui/UIManager.h"
#include "physics/Collision.h"

using TQRope::TQRopeLineRenderer;

namespace {

// Frame counts below are in this unit: 30 frames are half a second.
constexpr double kFrame = 1.0 / 60.0;

// The effects the boy asks for, each on its own source playing a clip a few frames long.
const char* const kEffects[] = {"Landing", "Running", "DoorOpen", "PlayerWon", "CharacterDied", "PlayerLost",
                                "CharacterDancing"};

// Returns scene objects as JSON text that starts with a comma, because WriteGame appends it to its
// own list. Each row of the SoundManager points at the child source "Sound/<effect>" made in the
// same loop, and Playing later finds the source by that name. The camera carries the
// CameraController whose shake the death test looks for.
std::string SoundScene() {
  std::string rows, sources;
  for (const char* e : kEffects) {
    rows += std::string(rows.empty() ? "" : ", ") + R"({"soundType": ")" + e + R"(", "audioSource": {"ref": "Sound/)" +
            e + R"("}})";
    sources += std::string(sources.empty() ? "" : ", ") + R"({"name": ")" + e +
               R"(", "components": [{"type": "AudioSource", "clip": "character_test_blip", "playOnAwake": false}]})";
  }
  return R"(, {"name": "Sound", "components": [{"type": "SoundManager", "soundDatas": [)" + rows +
         R"(]}], "children": [)" + sources + R"(]},
      {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -10],
       "components": [{"type": "Camera"}, {"type": "CameraController"}]})";
}

class CharacterStateTest : public CharacterTest {
 protected:
  // The flags are static, so a value left by an earlier test would carry over. The clip is created
  // before LoadGame because the scene's sources name it. Its 50 samples at 1000 per second last
  // 0.05 s, which is three frames of kFrame.
  void SetUp() override {
    CharacterTest::SetUp();
    UIManager::DisplayingSplashScreen = false;
    AudioListener::pause = false;
    AudioSystem::nullBackend().SetAllPaused(false);
    AudioClip::Create("character_test_blip", std::vector<float>(50, 0.25f), 1, 1000);  // 0.05 s
    LoadGame(SoundScene());
  }
  // Nothing in this chain is checked for null, so the effect must be one of kEffects and the sound
  // scene must be loaded.
  static bool Playing(const char* effect) {
    return SoundManager::Instance->transform()->Find(effect)->gameObject()->GetComponent<AudioSource>()->isPlaying();
  }
  // Frames until every effect has finished.
  void Quiet() {
    // Thirty frames are 0.5 s, ten times the length of the clip. The assertion below returns from
    // Quiet only: the calling test is marked as failed but runs on.
    for (int i = 0; i < 30; ++i) Frames(1, kFrame);
    for (const char* e : kEffects) ASSERT_FALSE(Playing(e)) << e;
  }
  // A boy hanging from one rope, his first frames run.
  Character* Hanging() {
    // The rope is 10 x 0.12 = 1.2 long, so its end is at y = 4.8 and the boy's origin, 1.6 lower,
    // at y = 3.2.
    TQRopeLineRenderer* rope = MakeRope({0, 6, 0});
    Character* boy = MakeHangingBoy({rope});
    Frames(2, kFrame);
    EXPECT_EQ(boy->currState, CharacterState::Hanging);
    return boy;
  }
  // A static box at the boy's middle, tagged `tag`, as a trigger or a solid.
  static Collider* Touching(Character* boy, const std::string& tag, bool trigger, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(tag + " volume");
    go->tag = tag;
    if (parent) go->transform()->SetParent(parent);
    // Placed after the parent is set and in world space, so the box ends up on the boy wherever
    // the parent stands.
    go->transform()->SetPosition(boy->transform()->position() + Vector3::up * 0.7f);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(trigger);
    box->SetSize({0.4f, 0.4f, 0.4f});
    return box;
  }
  // Calls the boy's handler directly with a collision made by hand, so the outcome does not hang
  // on the physics step finding the contact. Only these three fields are filled in.
  static void Collide(Character* boy, Collider* other) {
    Collision c;
    c.collider = other;
    c.gameObject = other->gameObject();
    c.transform = other->transform();
    boy->OnCollisionEnter(c);
  }
};

TEST_F(CharacterStateTest, WithoutRopesHeFallsAtTheFirstFrame) {
  MakeGround(0);
  Character* boy = MakeBoy({0, 5, 0});
  int raised = 0;
  boy->OnCharacterStateChanged.Add([&] { ++raised; });
  // If the fall left the mass alone it would still be 3 at the check below.
  boy->m_Rigidbody->SetMass(3);

  Frames(1, kFrame);

  EXPECT_EQ(boy->currState, CharacterState::Falling);
  EXPECT_EQ(raised, 1);
  EXPECT_FLOAT_EQ(boy->m_Rigidbody->mass(), boy->wobbleMaxMass);
  auto* movement = boy->GetComponent<CharacterMovement>();
  EXPECT_TRUE(movement->isFalling);
  // He starts at y = 5 and the top of the ground is at 0, hence a fall of 5.
  EXPECT_NEAR(movement->fallDistance, 5.0f, 1e-3f);
  EXPECT_TRUE(boy->characterAnimController->GetBool("IsFalling"));
}

TEST_F(CharacterStateTest, OneOfTwoRopesCutKeepsHimHangingAndFreesItsEndPoint) {
  // Two ropes in a V, both ending where he is tied.
  auto rope = [](Vector3 start) {
    // MakeRope hangs its ropes straight down, so the slanted pair is built here. From (1.2, 6) to
    // (0, 4.4) is 1.2 across and 1.6 down, a distance of 2.0, and 20 x 0.1 is 2.0 as well: the
    // ropes start with no slack. Both ends and the sizes have to be set before InitializeRope
    // builds the pieces from them.
    GameObject* go = Object::Instantiate(Templates::Get("rope_line"), start, Quaternion::identity);
    auto* r = go->GetComponent<TQRopeLineRenderer>();
    r->startPoint->SetPosition(start);
    r->endPoint->SetPosition({0, 4.4f, 0});
    r->length = 20;
    r->distance = 0.1f;
    r->intializePieces = false;
    r->InitializeRope();
    return r;
  };
  TQRopeLineRenderer* left = rope({-1.2f, 6, 0});
  TQRopeLineRenderer* right = rope({1.2f, 6, 0});
  Character* boy = MakeHangingBoy({left, right});
  Frames(2, kFrame);
  ASSERT_EQ(boy->currState, CharacterState::Hanging);
  EXPECT_EQ(boy->connectedRopePiecesCount, (std::vector<std::int32_t>{20, 20}));
  EXPECT_GE(boy->m_Rigidbody->mass(), 0.9f);
  EXPECT_LE(boy->m_Rigidbody->mass(), 1.0f);

  auto kinematic = [](TQRopeLineRenderer* r) { return r->endPoint->GetComponent<Rigidbody>()->isKinematic(); };
  // Both end points are made kinematic so that their release can be seen. The left one has to wait
  // until after Cut, which gives the rope a new end point: set earlier, the flag would sit on the
  // old one.
  right->endPoint->GetComponent<Rigidbody>()->SetIsKinematic(true);
  const auto log = Logged([&] {
    left->Cut(left->pieces[10]);
    left->endPoint->GetComponent<Rigidbody>()->SetIsKinematic(true);  // the fresh end point at the cut
    Frames(1, kFrame);
  });
  EXPECT_EQ(Count(log, "Replace Joint Invoked!"), 1);
  EXPECT_EQ(boy->currState, CharacterState::Hanging);
  EXPECT_FALSE(kinematic(left)) << "the cut rope's new end point hangs free";
  EXPECT_FALSE(kinematic(right));
  EXPECT_EQ(boy->GetComponents<HingeJoint>().size(), 2u) << "a cut changes none of his joints";

  // With the second rope cut nothing holds him, and one frame is enough for him to notice.
  right->Cut(right->pieces[5]);
  Frames(1, kFrame);
  EXPECT_EQ(boy->currState, CharacterState::Falling);
}

TEST_F(CharacterStateTest, LandingTurnsIntoRunningOnlyAfterPointEightSecondsOfFrameTime) {
  // Short and long frames must give the same delay, apart from rounding up to a whole frame. At
  // 0.3 s per frame the countdown passes zero on the third frame, after 0.9 s, which is within the
  // allowed 0.8 + 0.3. The small 1e-4 absorbs rounding in the summed times.
  for (double dt : {1.0 / 60.0, 0.1, 0.3}) {
    SCOPED_TRACE(testing::Message() << "frames of " << dt << " s");
    World::Reset();
    LoadGame();
    MakeGround(0);
    Character* boy = MakeBoy({0, 0.2f, 0});  // standing: the ground ray hits at once
    double landedAt = -1, runningAt = -1;
    // The limit of 200 frames keeps a boy who never runs from hanging the test: runningAt stays at
    // -1 and the assertion after the loop fails.
    for (int i = 0; i < 200 && runningAt < 0; ++i) {
      Frames(1, dt);
      if (landedAt < 0 && boy->currState == CharacterState::Landing) landedAt = Time::timeAsDouble;
      if (boy->currState == CharacterState::Running) runningAt = Time::timeAsDouble;
      if (landedAt >= 0 && runningAt < 0) {
        EXPECT_EQ(boy->currState, CharacterState::Landing);
      }
    }
    ASSERT_GE(landedAt, 0);
    ASSERT_GE(runningAt, 0);
    // The countdown starts in the frame after the landing and ends at 0 or below.
    EXPECT_GE(runningAt - landedAt, 0.8 - 1e-4);
    EXPECT_LT(runningAt - landedAt, 0.8 + dt + 1e-4);
    // The landing flag is cleared and the timer is back at its full 0.8, so a later landing would
    // wait just as long.
    EXPECT_FALSE(boy->isLanded);
    EXPECT_FLOAT_EQ(boy->landingTimer, 0.8f);
  }
}

// One contact and what it should do. With trigger set, the volume is passed to OnTriggerEnter,
// otherwise to OnCollisionEnter.
struct ContactCase {
  const char* name;
  const char* tag;
  bool trigger;
  int obstacle;  // parent of the volume: 0 none, 1 an inactive obstacle, 2 an armed one
  bool kills;
};
// GoogleTest finds this by argument type, so it must stay in the same namespace as ContactCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class CharacterContactTest : public CharacterStateTest, public ::testing::WithParamInterface<ContactCase> {};

// The obstacle rows show that the tag alone does not kill: the volume needs a parent with an
// Obstacle that is active. The level is started first, and its failures are counted to show that a
// death is reported once and a harmless contact not at all.
TEST_P(CharacterContactTest, LethalOnlyWhereTheTagSaysSo) {
  const ContactCase& c = GetParam();
  Character* boy = Hanging();
  GameManager::Instance->StartGame();
  int failed = 0;
  GameManager::Instance->OnLevelFailed.Add([&] { ++failed; });
  Transform* parent = nullptr;
  if (c.obstacle > 0) {
    GameObject* hazard = GameObject::Create("Hazard");
    hazard->AddComponent<Obstacle>()->active = c.obstacle == 2;
    parent = hazard->transform();
  }
  Collider* volume = Touching(boy, c.tag, c.trigger, parent);
  // Taken before the contact, because a Ref turns false once its object is destroyed. That is how
  // the last check sees that the bullet's collider has gone while the others remain.
  Ref<Collider> held = volume;
  if (c.trigger)
    boy->OnTriggerEnter(volume);
  else
    Collide(boy, volume);
  Frames(1, kFrame);

  EXPECT_EQ(boy->currState == CharacterState::Dead, c.kills);
  EXPECT_EQ(failed, c.kills ? 1 : 0);
  EXPECT_EQ(static_cast<bool>(held), std::string(c.tag) != "Bullet") << "only a bullet loses its collider";
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tags, CharacterContactTest,
    ::testing::Values(ContactCase{"obstacle_trigger_without_obstacle", "Obstacle", true, 0, false},
                      ContactCase{"inactive_obstacle_trigger", "Obstacle", true, 1, false},
                      ContactCase{"armed_obstacle_trigger", "Obstacle", true, 2, true},
                      ContactCase{"bullet", "Bullet", true, 0, true},
                      ContactCase{"pit", "Pit", false, 0, true},
                      ContactCase{"untagged_trigger", "Untagged", true, 0, false},
                      ContactCase{"untagged_solid", "Untagged", false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterStateTest, AfterAWinLethalContactsAreIgnored) {
  struct Case {
    const char* name;
    const char* tag;
    bool trigger;
  };
  // The last case has no tag and calls PlayerLost itself, so the win has to protect him there too
  // and not just in the contact handlers.
  for (const Case& c : {Case{"armed_obstacle", "Obstacle", true}, Case{"bullet", "Bullet", true},
                        Case{"pit", "Pit", false}, Case{"direct_call", nullptr, false}}) {
    SCOPED_TRACE(c.name);
    // Every case needs a fresh world, since a boy who has already won would spoil the counts of
    // the next one.
    World::Reset();
    LoadGame(SoundScene());
    Character* boy = Hanging();
    GameManager::Instance->StartGame();
    int completed = 0, failed = 0;
    GameManager::Instance->OnLevelCompleted.Add([&] { ++completed; });
    GameManager::Instance->OnLevelFailed.Add([&] { ++failed; });

    boy->PlayerWon();
    ASSERT_EQ(boy->currState, CharacterState::Happy);
    EXPECT_TRUE(boy->GetComponent<CharacterMovement>()->animController->GetBool("IsHappy"));
    if (!c.tag) {
      boy->PlayerLost();
    } else {
      Transform* parent = nullptr;
      if (std::string(c.tag) == "Obstacle") {
        GameObject* hazard = GameObject::Create("Hazard");
        hazard->AddComponent<Obstacle>()->active = true;
        parent = hazard->transform();
      }
      Collider* volume = Touching(boy, c.tag, c.trigger, parent);
      if (c.trigger)
        boy->OnTriggerEnter(volume);
      else
        Collide(boy, volume);
    }
    // Holds the first frame on which each sound is heard. The 70 frames cover about 1.17 s, enough
    // for sounds due at 0.5 s and 1.0 s, which are frames 30 and 60. A sound that never plays
    // leaves -1 and fails the check.
    int wonSound = -1, danceSound = -1;
    for (int frame = 1; frame <= 70; ++frame) {
      Frames(1, kFrame);
      if (wonSound < 0 && Playing("PlayerWon")) wonSound = frame;
      if (danceSound < 0 && Playing("CharacterDancing")) danceSound = frame;
    }
    EXPECT_EQ(boy->currState, CharacterState::Happy);
    EXPECT_TRUE(boy->m_Rigidbody);
    EXPECT_TRUE(boy->characterAnimController->enabled());
    // A death would have moved him to the "Obstacle Transparent" layer and taken away his body and
    // animator, so these checks show that none of it began.
    EXPECT_EQ(boy->gameObject()->layer, LayerMask::NameToLayer("Player"));
    EXPECT_FALSE(Playing("CharacterDied"));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    // The win's sounds follow half a second apart.
    EXPECT_NEAR(wonSound, 30, 1);
    EXPECT_NEAR(danceSound, 60, 2);
  }
}

// PlayerLost is called twice on one boy. The effects, the state event and the push on the limbs
// must come both times, while the level fails only once. The second call finds his rigidbody and
// collider already gone.
TEST_F(CharacterStateTest, EveryDeathPlaysItsEffectsAgain) {
  Character* boy = Hanging();
  GameManager::Instance->StartGame();
  int failed = 0, dead = 0;
  GameManager::Instance->OnLevelFailed.Add([&] { ++failed; });
  boy->OnCharacterStateChanged.Add([&] {
    if (boy->currState == CharacterState::Dead) ++dead;
  });
  // The boy lets go of tiedRope when he dies, so a reference of the test's own is needed to see
  // what became of the knot: it lives on without a parent and falls freely.
  Ref<Transform> tied = boy->tiedRope;
  Transform* camera = CameraController::Instance->transform();
  const Vector3 cameraAt = camera->localPosition();
  const std::vector<Ref<Rigidbody>> limbs = boy->ragdollRBs;
  ASSERT_GE(limbs.size(), 6u);
  for (auto& limb : limbs)
    for (Collider* collider : limb->GetComponents<Collider>()) EXPECT_FALSE(collider->enabled()) << "carried limbs stay clear of him";

  std::vector<float> forward;  // the limbs' mean speed along +z after each death
  for (int death = 1; death <= 2; ++death) {
    SCOPED_TRACE(testing::Message() << "death " << death);
    // Waits until the sounds of the previous death have ended, so that a sound heard after
    // PlayerLost belongs to this one.
    Quiet();
    ParticleSystem* blood = boy->bloodParticles;
    // The blood is stopped, emptied and switched off each round, otherwise the second death would
    // pass on what the first left running.
    blood->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    blood->gameObject()->SetActive(false);

    boy->PlayerLost();

    EXPECT_EQ(dead, death);
    EXPECT_EQ(boy->currState, CharacterState::Dead);
    EXPECT_EQ(boy->gameObject()->layer, LayerMask::NameToLayer("Obstacle Transparent"));
    EXPECT_FALSE(boy->characterAnimController->enabled());
    EXPECT_TRUE(blood->gameObject()->activeSelf());
    EXPECT_TRUE(blood->isPlaying());
    EXPECT_NEAR(blood->transform()->forward().y, 1.0f, 1e-5f) << "blood sprays straight up";
    EXPECT_TRUE(Playing("CharacterDied"));
    EXPECT_TRUE(Playing("PlayerLost"));
    // One frame lets the push show up as speed before the limbs are measured.
    Frames(1, kFrame);
    EXPECT_TRUE(boy->GetComponents<HingeJoint>().empty()) << "no rope holds him any more";
    EXPECT_NE(camera->localPosition(), cameraAt) << "the camera shakes";
    EXPECT_FALSE(boy->m_Rigidbody);
    EXPECT_FALSE(boy->GetComponent<Collider>());
    // The mean is summed directly, each limb adding its share. Gravity does not disturb it, as
    // only z is read.
    float vz = 0;
    for (auto& limb : limbs) {
      EXPECT_FALSE(limb->isKinematic());
      vz += limb->velocity().z / static_cast<float>(limbs.size());
    }
    forward.push_back(vz);
  }
  EXPECT_EQ(failed, 1) << "the level fails once";
  EXPECT_FALSE(boy->tiedRope);
  ASSERT_TRUE(tied);
  EXPECT_EQ(tied->parent(), nullptr);
  EXPECT_FALSE(tied->GetComponent<Rigidbody>()->isKinematic());
  for (auto& limb : limbs)
    for (Collider* collider : limb->GetComponents<Collider>()) EXPECT_TRUE(collider->enabled());
  // Each death pushes every limb by 50 along +z (the limbs weigh the same).
  const float pushed = 50.0f / limbs[0]->mass();
  EXPECT_NEAR(forward[0], pushed, 0.1f * pushed);
  EXPECT_NEAR(forward[1] - forward[0], pushed, 0.1f * pushed);
}

TEST_F(CharacterStateTest, AJumperWhileHangingSetsJumpingAndMakesHimKinematic) {
  Character* boy = Hanging();
  auto* movement = boy->GetComponent<CharacterMovement>();
  // Three points in an arc, with the middle one raised by 2. They must be in place before he
  // touches the jumper, because the curve is built from them at that moment.
  for (float x : {0.0f, 2.0f, 4.0f}) {
    GameObject* p = GameObject::Create("JumpPoint");
    p->transform()->SetPosition(boy->transform()->position() + Vector3(x, x == 2.0f ? 2.0f : 0.0f, 0));
    movement->jumpPoints.push_back(p->transform());
  }
  int raised = 0;
  boy->OnCharacterStateChanged.Add([&] { ++raised; });
  Touching(boy, "Jumper", true);  // met by the physics step
  Frames(1, kFrame);

  EXPECT_EQ(boy->currState, CharacterState::Jumping);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(boy->m_Rigidbody->isKinematic());
  EXPECT_TRUE(movement->isJumping);
  EXPECT_EQ(movement->curvePoints.size(), 101u);
  // The jump uses the same animator flag as the fall, so this flag alone does not tell the two
  // states apart.
  EXPECT_TRUE(boy->characterAnimController->GetBool("IsFalling"));
}

TEST_F(CharacterStateTest, AWinDuringAJumpStaysAWinAndLaterJumpersAreIgnored) {
  MakeGround(0);
  Character* boy = MakeBoy({0, 0.05f, 0});
  auto* movement = boy->GetComponent<CharacterMovement>();
  for (float x : {0.0f, 1.0f, 2.0f}) {
    GameObject* p = GameObject::Create("JumpPoint");
    p->transform()->SetPosition(Vector3(x, x == 1.0f ? 1.5f : 0.5f, 0));
    movement->jumpPoints.push_back(p->transform());
  }
  Frames(1, kFrame);
  boy->OnTriggerEnter(Touching(boy, "Jumper", true));
  ASSERT_EQ(boy->currState, CharacterState::Jumping);
  Frames(5, kFrame);
  boy->PlayerWon();  // the final destination met in the air
  std::vector<CharacterState> seen;
  boy->OnCharacterStateChanged.Add([&] { seen.push_back(boy->currState); });
  for (int i = 0; i < 240 && movement->isJumping; ++i) Frames(1, kFrame);
  ASSERT_FALSE(movement->isJumping) << "the jump ran to its end";
  Frames(60, kFrame);

  EXPECT_EQ(boy->currState, CharacterState::Happy);
  EXPECT_TRUE(seen.empty()) << "nothing follows the win";
  EXPECT_FALSE(boy->m_Rigidbody->isKinematic()) << "he drops to the ground from the jump's end";
  boy->OnTriggerEnter(Touching(boy, "Jumper", true));
  EXPECT_EQ(boy->currState, CharacterState::Happy);
  EXPECT_FALSE(movement->isJumping);
}

// Where his rays find the ground: a box whose top is at y 0 and whose right edge is at x 6.
struct RayCase {
  const char* what;
  float x, y;
  bool aboutToLand, landed, canFall;
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.what; }

class CharacterRayTest : public CharacterStateTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(CharacterRayTest, GroundUnderHisMiddleOrAFoot) {
  const RayCase& c = GetParam();
  MakeGround(0, 6);
  Character* boy = MakeBoy({c.x, c.y, 0});
  boy->m_Rigidbody->SetIsKinematic(true);
  Frames(1, kFrame);  // the ground's collider is in the world
  boy->transform()->SetPosition({c.x, c.y, 0});
  ASSERT_FLOAT_EQ(boy->landingDistance, 1.0f);
  ASSERT_FLOAT_EQ(boy->groundDistance, 0.3f);
  EXPECT_EQ(boy->IsAboutToLand(), c.aboutToLand);
  EXPECT_EQ(boy->IsLanded(), c.landed);
  EXPECT_EQ(boy->CanFall(), c.canFall);
}

INSTANTIATE_TEST_SUITE_P(
    Edge, CharacterRayTest,
    ::testing::Values(RayCase{"standing_in_the_middle", 3, 0.05f, true, true, false},
                      RayCase{"half_a_metre_up", 3, 0.5f, true, false, false},
                      RayCase{"high_above", 3, 2.5f, false, false, true},
                      // his middle over the edge, a foot still on the ground: he stands
                      RayCase{"middle_past_the_edge", 6.15f, 0.05f, true, true, false},
                      // one of the two running rays still on the ground: he runs on
                      RayCase{"one_running_ray_on_the_ground", 6.3f, 0.05f, false, false, false},
                      RayCase{"both_sides_past_the_edge", 6.5f, 0.05f, false, false, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CharacterStateTest, AtRestWithHisMiddleOverAnEdgeHeStillRunsOn) {
  MakeGround(0, 6);
  Character* boy = MakeBoy({6.12f, 0.6f, 0});
  Frames(1, kFrame);
  ASSERT_EQ(boy->currState, CharacterState::Falling);
  for (int i = 0; i < 300 && boy->currState != CharacterState::Running; ++i) Frames(1, kFrame);
  EXPECT_EQ(boy->currState, CharacterState::Running) << "at x " << boy->transform()->position().x;
}

TEST_F(CharacterStateTest, RunningOffTheEdgeHeFallsWithAPushDown) {
  MakeGround(0, 6);
  Character* boy = MakeBoy({3, 0.05f, 0});
  for (int i = 0; i < 120 && boy->currState != CharacterState::Running; ++i) Frames(1, kFrame);
  ASSERT_EQ(boy->currState, CharacterState::Running);
  boy->m_Rigidbody->SetIsKinematic(true);
  boy->transform()->SetPosition({6.6f, 0.05f, 0});
  Frames(1, kFrame);

  EXPECT_EQ(boy->currState, CharacterState::Falling);
  EXPECT_FALSE(boy->m_Rigidbody->isKinematic());
  // The impulse of 5 on a body of 1 is 5 units per second at once, before gravity adds more.
  EXPECT_LT(boy->m_Rigidbody->velocity().y, -4.9f);
  EXPECT_GT(boy->m_Rigidbody->velocity().y, -5.0f - 9.81f * 2 * static_cast<float>(kFrame));
}

TEST_F(CharacterStateTest, WobbleRisesAndFallsInPointFourSeconds) {
  Character* boy = Hanging();
  ASSERT_FLOAT_EQ(boy->wobbleSpeed, 5);
  for (const auto& [t, mass] : std::vector<std::pair<float, float>>{
           {0.0f, 0.9f}, {0.1f, 0.95f}, {0.2f, 1.0f}, {0.3f, 0.95f}, {0.4f, 0.9f}, {0.5f, 0.95f}}) {
    Time::time = t;
    boy->Wobble();
    EXPECT_NEAR(boy->m_Rigidbody->mass(), mass, 1e-4f) << "at " << t << " s";
  }
}

TEST_F(CharacterStateTest, LandingRunningAndTheDoorEachPlayTheirSound) {
  MakeGround(0);
  Quiet();
  Character* boy = MakeBoy({0, 0.6f, 0});
  bool landing = false, running = false;
  for (int i = 0; i < 120 && boy->currState != CharacterState::Running; ++i) {
    const CharacterState before = boy->currState;
    Frames(1, kFrame);
    if (before == CharacterState::Falling && boy->currState == CharacterState::Landing) landing = Playing("Landing");
    if (before == CharacterState::Landing && boy->currState == CharacterState::Running) running = Playing("Running");
  }
  EXPECT_TRUE(landing);
  EXPECT_TRUE(running);
  EXPECT_FALSE(Playing("DoorOpen"));
  boy->OnTriggerEnter(Touching(boy, "DoorDestPoint", true));
  EXPECT_TRUE(Playing("DoorOpen"));
}

TEST_F(CharacterStateTest, OnlyGroundOnTheGroundLayerTakesTheKnotOff) {
  for (const bool groundLayer : {false, true}) {
    SCOPED_TRACE(groundLayer ? "on the Ground layer" : "on another layer");
    World::Reset();
    LoadGame(SoundScene());
    Character* boy = Hanging();
    ASSERT_TRUE(boy->tiedRope);
    Collider* ground = Touching(boy, "Ground", false);
    if (groundLayer) ground->gameObject()->layer = LayerMask::NameToLayer("Ground");
    Collide(boy, ground);
    Frames(1, kFrame);
    EXPECT_EQ(static_cast<bool>(boy->tiedRope), !groundLayer);
    EXPECT_TRUE(boy->GetComponents<HingeJoint>().empty()) << "any ground frees him from his ropes";
  }
}

}  // namespace
