// The boy as the game ships him (body, ragdoll, skins, bubble, blood, procedural animation), the
// door, and the small companions (tied rope, wobble, idle picker, follower).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "character_test_support.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/addons/PrefsKeys.h"
#include "game/player/CharacterIdleHandler.h"
#include "game/player/CharacterRig.h"
#include "game/player/CharacterSkinPart.h"
#include "game/player/TiedRope.h"
#include "game/player/Wooble.h"
#include "game/rope/CharacterFollower.h"
#include "physics/Joint.h"
#include "physics/SphereCollider.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Loads the game for each test; the boy is made in the test itself, because some tests must set
// things up before he exists.
class CharacterPartsTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    LoadGame();
  }
  // Degrees of a bone's turn about z from its rest pose (positive lifts the left arm).
  static float ZAngle(Transform* bone) {
    // Euler angles may come back as 0 to 360, so 195 is read as -165. Averages and comparisons
    // around zero need the signed form.
    float z = bone->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

TEST_F(CharacterPartsTest, TheShippedBoyHasABodyARagdollSkinsABubbleAndBlood) {
  Character* boy = MakeBoy({0, 3, 0});
  GameObject* root = boy->gameObject();
  EXPECT_EQ(root->tag, "Player");
  ASSERT_TRUE(boy->m_Rigidbody);
  EXPECT_EQ(boy->m_Rigidbody->gameObject(), root);
  EXPECT_TRUE(root->GetComponent<Collider>());
  EXPECT_GT(boy->landingDistance, boy->groundDistance);
  EXPECT_EQ(boy->groundLayer.value, LayerMask::GetMask({"Ground"}));

  // At least six limbs, all kinematic until death, jointed into one tree.
  ASSERT_GE(boy->ragdollRBs.size(), 6u);
  // Filled completely before the joints are checked, because a joint may point to a limb that
  // comes later in the list.
  std::set<const Rigidbody*> limbs;
  for (auto& limb : boy->ragdollRBs) {
    ASSERT_TRUE(limb);
    EXPECT_TRUE(limb->isKinematic());
    EXPECT_TRUE(limb->transform()->IsChildOf(root->transform()));
    EXPECT_TRUE(limb->GetComponent<Collider>());
    limbs.insert(limb.get());
  }
  int joined = 0;
  for (auto& limb : boy->ragdollRBs)
    if (auto* joint = limb->GetComponent<Joint>()) {
      // A joint to a body outside the list would tie the ragdoll to something that is not part of
      // it.
      EXPECT_TRUE(limbs.count(joint->connectedBody())) << limb->gameObject()->name;
      ++joined;
    }
  // A tree of n limbs has n - 1 joints: six limbs need five. One more would close a loop, one
  // fewer would leave a limb loose.
  EXPECT_EQ(joined, static_cast<int>(limbs.size()) - 1) << "every limb but the hips hangs on another";

  ASSERT_GE(boy->characterSkins.size(), 3u);
  std::set<std::string> shirts;
  for (auto& skin : boy->characterSkins) {
    ASSERT_TRUE(skin);
    Transform* shirt = skin->transform()->Find("Shirt");
    ASSERT_TRUE(shirt);
    shirts.insert(shirt->GetComponent<MeshRenderer>()->sharedMaterial()->name);
  }
  // The set drops repeated material names, so equal sizes mean that no two skins share a shirt.
  EXPECT_EQ(shirts.size(), boy->characterSkins.size()) << "each skin has its own colours";

  ASSERT_TRUE(boy->savemeBubble);
  auto* text = boy->savemeBubble->GetComponentInChildren<TextMesh>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "HELP!");
  ASSERT_TRUE(boy->bloodParticles);
  EXPECT_FALSE(boy->bloodParticles->gameObject()->activeSelf());
  ASSERT_TRUE(boy->tiedRope);
  EXPECT_TRUE(boy->tiedRope->GetComponent<TiedRope>());
  EXPECT_TRUE(boy->tiedRope->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(CharacterPartsTest, ExactlyTheSelectedSkinIsShown) {
  // -1 matches no index, so no skin at all may be shown; 7 does the same as long as there are
  // fewer than eight skins.
  for (int selected : {0, 1, 2, 7, -1}) {
    SCOPED_TRACE(testing::Message() << "skin " << selected);
    World::Reset();
    LoadGame();
    // Stored before the boy is made, so the choice is in place when he starts up.
    PlayerPrefs::SetInt(AddOns::PrefsKeys::selectedSkinIndex, selected);
    Character* boy = MakeBoy({0, 3, 0});
    Frames(1, kFrame);
    for (size_t i = 0; i < boy->characterSkins.size(); ++i)
      EXPECT_EQ(boy->characterSkins[i]->activeSelf(), static_cast<int>(i) == selected) << "skin " << i;
  }
}

TEST_F(CharacterPartsTest, TheBubblePulsesUntilTheFirstTapOfPlay) {
  MakeGround(0);
  TQRope::TQRopeLineRenderer* rope = MakeRope({0, 6, 0});
  Character* boy = MakeHangingBoy({rope});
  // Held as a Ref because the bubble is destroyed during the test; a Ref then tests as false,
  // where a plain pointer would dangle.
  Ref<GameObject> bubble = boy->savemeBubble;
  Frames(1, kFrame);
  EXPECT_EQ(bubble->transform()->localPosition(), Vector3(0.858f, 2.659f, -0.367f));
  EXPECT_NEAR(bubble->transform()->localScale().x, 0.8f, 0.01f);
  // 48 frames are 0.8 s: the scale goes from 0.8 to 0.9 in that time and back in the next 48, so a
  // full pulse takes 1.6 s. Each check looks at a different axis.
  Frames(48, kFrame);
  EXPECT_NEAR(bubble->transform()->localScale().y, 0.9f, 0.01f);
  Frames(48, kFrame);
  EXPECT_NEAR(bubble->transform()->localScale().z, 0.8f, 0.01f);

  // A tap before play starts leaves it; the first tap of play takes it away.
  Input::Queue(InputEvent::PointerDown(0, {10, 10}));
  Frames(1, kFrame);
  // The finger is lifted in a frame of its own, so that the next press counts as a new tap.
  Input::Queue(InputEvent::PointerUp(0, {10, 10}));
  Frames(1, kFrame);
  EXPECT_TRUE(bubble);
  GameManager::Instance->StartGame();
  Input::Queue(InputEvent::PointerDown(0, {10, 10}));
  Frames(1, kFrame);
  EXPECT_FALSE(bubble);
}

// Drives the animator directly, with the boy held still, and then measures the bones. The poses
// keep moving, so the arms are judged by their average and the legs by the range they cover.
TEST_F(CharacterPartsTest, EachAnimatorStatePosesTheLimbs) {
  struct Case {
    CharacterState state;
    const char* animatorState;
    float armL, armR;  // degrees about z the arms settle around
  };
  for (const Case& c : {Case{CharacterState::Hanging, "Hang", 165, -165}, Case{CharacterState::Falling, "Fall", 130, -130},
                        Case{CharacterState::Running, "Run", 8, -8}, Case{CharacterState::Happy, "Happy", 150, -150}}) {
    SCOPED_TRACE(c.animatorState);
    World::Reset();
    LoadGame();
    Character* boy = MakeBoy({0, 3, 0});
    auto* rig = boy->GetComponent<CharacterRig>();
    auto* movement = boy->GetComponent<CharacterMovement>();
    Frames(1, kFrame);
    boy->m_Rigidbody->SetIsKinematic(true);  // keep him in place
    boy->currState = CharacterState::Happy;  // the state machine leaves him alone from here
    movement->isFalling = false;
    Animator* animator = boy->characterAnimController;
    // All switches go off first, so the one set below is the only one that decides the state.
    for (const char* p : {"IsFalling", "IsLanding", "IsRunning", "IsHappy"}) animator->SetBool(p, false);
    if (c.state != CharacterState::Hanging) {
      animator->SetBool(c.state == CharacterState::Falling   ? "IsFalling"
                        : c.state == CharacterState::Running ? "IsRunning"
                                                             : "IsHappy",
                        true);
    } else {
      // None of the four switches stands for hanging, so this state is started by name.
      animator->Play("Hang");
    }
    Frames(1, kFrame);
    EXPECT_EQ(animator->currentStateName(), c.animatorState);
    // Averaged over two seconds the pose holds around its value; the motion never stands still.
    float sumL = 0, sumR = 0, minL = 1e9f, maxL = -1e9f;
    const int n = 120;
    // Half a second for the change of pose to settle; otherwise the old pose would be mixed into
    // the average.
    Frames(30, kFrame);
    for (int i = 0; i < n; ++i) {
      Frames(1, kFrame);
      const float l = ZAngle(rig->armL), r = ZAngle(rig->armR);
      sumL += l;
      sumR += r;
      // The angle is made signed before it is compared: 350 counts as -10. Without this, a leg
      // swinging through zero would seem to cover almost a full turn.
      minL = std::min(minL, rig->legL->localEulerAngles().x > 180 ? rig->legL->localEulerAngles().x - 360
                                                                   : rig->legL->localEulerAngles().x);
      maxL = std::max(maxL, rig->legL->localEulerAngles().x > 180 ? rig->legL->localEulerAngles().x - 360
                                                                   : rig->legL->localEulerAngles().x);
    }
    EXPECT_NEAR(sumL / n, c.armL, 12.0f);
    EXPECT_NEAR(sumR / n, c.armR, 12.0f);
    // Only running and falling are held to a wide leg swing of more than 40 degrees.
    if (c.state == CharacterState::Running || c.state == CharacterState::Falling) {
      EXPECT_GT(maxL - minL, 40.0f) << "the legs swing";
    }
  }
}

// Evaluate is static and returns a pose from its arguments alone, so no scene or boy is needed
// here.
TEST(CharacterRigPoses, LandingSettlesAndIdleVariesByIndex) {
  const auto crouch = CharacterRig::Evaluate("land", 0.0f, 0.0f, 0);
  const auto stood = CharacterRig::Evaluate("land", 0.5f, 1.0f, 0);
  // The landing begins with the hips more than 0.1 low and ends with hips and spine back at rest.
  EXPECT_LT(crouch.hipsOffset.y, -0.1f);
  EXPECT_NEAR(stood.hipsOffset.y, 0.0f, 1e-6f);
  EXPECT_NEAR(stood.spine.x, 0.0f, 1e-4f);
  // The last argument picks the idle variant: 1 turns the head by more than 30 degrees, 2 raises
  // the right arm, and 0 leaves the head straight and the arm down.
  const auto lookAround = CharacterRig::Evaluate("idle", 0.5f, 0.25f, 1);
  const auto wave = CharacterRig::Evaluate("idle", 0.5f, 0.25f, 2);
  const auto breathe = CharacterRig::Evaluate("idle", 0.5f, 0.25f, 0);
  EXPECT_GT(std::fabs(lookAround.head.y), 30.0f);
  EXPECT_LT(wave.armR.z, -120.0f);
  EXPECT_NEAR(breathe.head.y, 0.0f, 1e-6f);
  EXPECT_GT(breathe.armR.z, -10.0f);
  // An unknown motion name gives the rest pose, all zeros, and not an error.
  const auto none = CharacterRig::Evaluate("no_such_motion", 1.0f, 0.5f, 0);
  EXPECT_EQ(none.armL, Vector3::zero);
  EXPECT_EQ(none.hipsOffset, Vector3::zero);
}

TEST_F(CharacterPartsTest, SkinPartsFollowTheirBonesAndIdleClipsPickTheNextOne) {
  Character* boy = MakeBoy({0, 3, 0});
  auto* rig = boy->GetComponent<CharacterRig>();
  Frames(20, kFrame);
  Transform* sleeve = boy->characterSkins[0]->transform()->Find("SleeveL");
  auto* part = sleeve->GetComponent<CharacterSkinPart>();
  ASSERT_EQ(part->bone, rig->armL);
  // The sleeve sits 0.1 below the bone's origin, measured in the bone's own space, so it has to
  // turn with the arm as well as move with it.
  EXPECT_EQ(sleeve->position(), rig->armL->TransformPoint({0, -0.1f, 0}));

  auto* idle = boy->GetComponent<CharacterIdleHandler>();
  EXPECT_EQ(idle->maximumIdleAnims, 3);
  Animator* animator = boy->characterAnimController;
  std::set<int> seen;
  // Forty picks are enough for all three indexes to turn up, and the set shows that nothing
  // outside 0 to 2 does.
  for (int i = 0; i < 40; ++i) {
    idle->IdleComplete();
    const float index = animator->GetFloat("IdleIndex");
    // The animator parameter is a float, but it has to hold a whole number to name one clip.
    EXPECT_EQ(index, std::floor(index));
    seen.insert(static_cast<int>(index));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // With no clips to choose from, the call must leave the parameter alone. 7 lies outside the
  // normal range, so an index written by mistake would be noticed.
  idle->maximumIdleAnims = 0;
  animator->SetFloat("IdleIndex", 7);
  idle->IdleComplete();
  EXPECT_EQ(animator->GetFloat("IdleIndex"), 7.0f);
}

TEST_F(CharacterPartsTest, TheDoorSwingsOpenOnItsState) {
  GameObject* door = Object::Instantiate(Templates::Get("door"), Vector3(3, 0, 0.5f), Quaternion::identity);
  Transform* leaf = door->transform()->Find("Leaf");
  auto* animator = door->GetComponent<Animator>();
  // The child's name is also its tag, and these are the tags used for the route triggers in the
  // movement tests. Without the tag or the trigger flag the shipped door would not match that
  // setup.
  for (const char* point : {"DoorDestPoint", "LastDestPoint"}) {
    Transform* t = door->transform()->Find(point);
    ASSERT_TRUE(t) << point;
    EXPECT_EQ(t->gameObject()->tag, point);
    EXPECT_TRUE(t->GetComponent<Collider>()->isTrigger());
  }
  Frames(10, kFrame);
  // Ten frames without a command must leave the door shut.
  EXPECT_EQ(leaf->localRotation(), Quaternion::identity);
  animator->Play("DoorOpen");
  Frames(60, kFrame);
  EXPECT_EQ(animator->currentStateName(), "DoorOpen");
  // Angle has no sign, so this checks how far the door opens but not to which side.
  EXPECT_NEAR(Quaternion::Angle(leaf->localRotation(), Quaternion::identity), 105.0f, 1.0f);
}

TEST_F(CharacterPartsTest, TheTiedRopeFadesOutAndGoes) {
  Character* boy = MakeBoy({0, 3, 0});
  Frames(1, kFrame);
  auto* tied = boy->tiedRope->GetComponent<TiedRope>();
  // Tells when the rope object is destroyed, without touching freed memory.
  Ref<GameObject> object = tied->gameObject();
  // Shared ownership keeps the material alive after the object is gone, so its final alpha can
  // still be read.
  const std::shared_ptr<Material> material = tied->ropeMaterial;
  ASSERT_TRUE(material);
  // Fading a shared material would fade everything else that uses it.
  EXPECT_EQ(material, tied->GetComponent<MeshRenderer>()->material()) << "its own copy";
  tied->fadeDuration = 1.0f;
  tied->StartCoroutine(tied->FadeOut());
  // After the 0.35 s pause the alpha drops by each frame's time.
  Frames(1, 0.2);
  EXPECT_NEAR(material->color.a, 1.0f, 1e-4f);
  Frames(1, 0.25);  // the pause is over within this frame
  // The value is checked before each frame of 0.25 s. With a duration of 1 s each frame takes off
  // 0.25, so four frames lead from 1 to 0, and the object must exist until the last of them.
  for (float alpha : {1.0f, 0.75f, 0.5f, 0.25f}) {
    EXPECT_NEAR(material->color.a, alpha, 1e-4f);
    ASSERT_TRUE(object);
    Frames(1, 0.25);
  }
  EXPECT_NEAR(material->color.a, 0.0f, 1e-4f);
  EXPECT_FALSE(object);
}

TEST_F(CharacterPartsTest, WoobleSwingsItsBodyOneSecondEachWay) {
  // Gravity is global. It is zero here so that only Wooble changes the velocity, and it is set
  // back before the checks.
  Physics::gravity = Vector3::zero;
  GameObject* go = GameObject::Create("Swing");
  auto* body = go->AddComponent<Rigidbody>();
  go->AddComponent<SphereCollider>();
  auto* wooble = go->AddComponent<Wooble>();
  // A power of two, so eight steps add up to exactly one second and the turn falls on a known
  // frame.
  const double dt = 0.125;
  Frames(1, dt);
  EXPECT_EQ(wooble->rb, body);
  std::vector<float> dirs, vx;
  for (int i = 0; i < 16; ++i) {
    Frames(1, dt);
    dirs.push_back(wooble->dir);
    vx.push_back(body->velocity().x);
  }
  Physics::gravity = {0, -9.81f, 0};
  // Eight frames of 1/8 s one way, a frame to turn, eight frames the other way.
  EXPECT_EQ(dirs[6], 1.0f);
  // The frame run before the loop counts too, so the eighth recorded value is the ninth frame, the
  // first one after the turn.
  EXPECT_EQ(dirs[7], -1.0f);
  EXPECT_EQ(dirs[15], -1.0f);
  EXPECT_GT(vx[6], 0.0f);
  // The push now goes the other way, so the speed along x has to drop during the second swing.
  EXPECT_LT(vx[15], vx[7]);
}

TEST_F(CharacterPartsTest, TheFollowerStaysOnTheBoyUntilGroundIsNear) {
  MakeGround(0);
  Character* boy = MakeBoy({0, 20, 0});
  GameObject* go = GameObject::Create("Follower");
  // Placed well away from the boy, so equal positions after one frame show that it jumps to him
  // and does not drift.
  go->transform()->SetPosition({5, 30, 0});
  auto* follower = go->AddComponent<TQRope::CharacterFollower>();
  follower->characterTrans = boy->transform();
  // Refers to the component, not to its object: the follower removes only itself, and go stays
  // valid for the checks below.
  Ref<TQRope::CharacterFollower> alive = follower;
  Frames(1, kFrame);
  EXPECT_EQ(go->transform()->position(), boy->transform()->position());
  for (int i = 0; i < 240 && alive; ++i) Frames(1, kFrame);
  ASSERT_FALSE(alive);
  const Vector3 left = go->transform()->position();
  // The ground is at 0, so it lets go at a height of about 5; the extra 0.5 allows for where the
  // boy is in that frame.
  EXPECT_LT(left.y, 5.0f + 0.5f);
  EXPECT_GT(left.y, 4.0f);
  Frames(10, kFrame);
  // The boy goes on falling, but the object stays where it was left.
  EXPECT_EQ(go->transform()->position(), left);
}

}  // namespace
