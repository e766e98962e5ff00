// The shipped prison content in the shipped game scene: the cage opens its door, its prisoner
// waves and everything fades on the cage's states; every prison level's reward, prisoner, panel
// character entry, shop skin and the boy's skin are one and the same skin.
#include <set>

#include "../ui/ui_test_support.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Loader.h"
#include "game/PrisonLevelData.h"
#include "game/prison/CageMotion.h"
#include "game/prison/CompletePanelCharacter.h"
#include "game/prison/PrisonController.h"
#include "game/prison/RewardLook.h"
#include "game/shop/ShopManager.h"
#include "game/shop/UpdateCharacterSkins.h"
#include "physics/BoxCollider.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"

namespace {

// The shipped content lies beside the test data directory, so it is reached by going one level up
// from there.
const std::string kContent = std::string(HW_TEST_DATA_DIR) + "/../content";

class PrisonContentTest : public UiFlowTest {
 protected:
  void TearDown() override {
    // The run keeps its data under dir_, so it is stopped before the base fixture tears down.
    Runner::Stop();
    UiFlowTest::TearDown();
  }
  // A later load of the run: play goes on at once, with game time running.
  void StartGame() {
    // Both flags have to be set before the run starts, or the splash screen and the privacy notice
    // would come first.
    UIManager::SplashShown = true;
    PrivacyPolicyManager::skipNotice = true;
    RunOptions run;
    run.contentDir = kContent;
    run.dataDir = (dir_ / "data").string();
    Runner::Start(run);
    Frames(1);
  }
  // The ground box stands at x = 200, far from the cage at 60, so the cage meets the ground when a
  // test hands it this contact and not through physics. The collider is the one field filled in.
  static Collision GroundContact() {
    GameObject* ground = GameObject::Create("Ground");
    ground->tag = "Ground";
    ground->transform()->SetPosition(Vector3(200, 0, 0));
    Collision contact;
    contact.collider = ground->AddComponent<BoxCollider>();
    return contact;
  }
  // Kinematic, so the cage stays where it is placed instead of falling; its door sequence then
  // starts at a moment the test chooses.
  static GameObject* HangingCage() {
    GameObject* cage = Object::Instantiate(Templates::Get("prison_cage"), Vector3(60, 40, 0), Quaternion::identity);
    cage->GetComponent<Rigidbody>()->SetIsKinematic(true);
    return cage;
  }
  static std::string Name(const std::shared_ptr<Material>& m) { return m ? m->name : "(none)"; }
  // What a reward figure wears: shirt, trousers, cap.
  static std::string Look(const GameObject* figure) {
    const auto* look = figure ? figure->GetComponent<RewardLook>() : nullptr;
    if (!look) return "(no look)";
    return Name(look->shirt) + " " + Name(look->pants) + " " + Name(look->cap);
  }
  // Builds the same shirt, trousers, cap order as Look, but from the meshes of the skin's named
  // children. The two strings can then be compared although one comes from a component and the
  // other from a model.
  static std::string BoySkin(const GameObject* skin) {
    auto part = [&](const char* name) {
      Transform* t = skin ? skin->transform()->Find(name) : nullptr;
      auto* mesh = t ? t->GetComponent<MeshRenderer>() : nullptr;
      return mesh ? Name(mesh->sharedMaterial()) : std::string("(none)");
    };
    return part("Shirt") + " " + part("Shorts") + " " + part("Cap");
  }
};

TEST_F(PrisonContentTest, TheCageOpensThePrisonerWavesAndTheCageFadesWithHim) {
  StartGame();
  GameObject* cage = HangingCage();
  auto* prison = cage->GetComponent<PrisonController>();
  auto* motion = cage->GetComponent<CageMotion>();
  Transform* door = cage->transform()->Find("Door");
  ASSERT_TRUE(prison && motion && door && prison->prisonerAnimator && prison->prisonAnimator);
  Animator* prisoner = prison->prisonerAnimator;
  Transform* arm = prisoner->transform()->Find("Body/ArmR");
  ASSERT_TRUE(arm);
  Frames(10);
  EXPECT_EQ(prisoner->currentStateName(), "Idle");
  EXPECT_EQ(door->localRotation(), Quaternion::identity);
  // The bounds are far apart, below 30 degrees at rest and above 110 when waving, so the pose can
  // be told without pinning the exact angle of a moving arm.
  EXPECT_LT(Quaternion::Angle(arm->localRotation(), Quaternion::identity), 30.0f) << "arms down";

  prison->OnCollisionEnter(GroundContact());
  // One second in, the door is fully open but the fade, which begins at 1.5 s, has not started.
  // That is why the alpha must still be exactly 1.
  Frames(60);
  EXPECT_EQ(prison->prisonAnimator->currentStateName(), "OpenDoor");
  EXPECT_NEAR(Quaternion::Angle(door->localRotation(), Quaternion::identity), motion->openAngle, 1.0f);
  EXPECT_EQ(prisoner->currentStateName(), "Waving") << "and stays waving";
  EXPECT_GT(Quaternion::Angle(arm->localRotation(), Quaternion::identity), 110.0f) << "the arm is up";
  EXPECT_EQ(motion->alpha(), 1.0f);

  // 30 frames reach the start of the fade at 1.5 s, and 35 more outlast its half second.
  Frames(30 + 35);  // into the fade, then past it
  EXPECT_EQ(prison->prisonAnimator->currentStateName(), "FadeOut");
  EXPECT_EQ(motion->alpha(), 0.0f);
  int meshes = 0;
  for (MeshRenderer* mesh : cage->GetComponentsInChildren<MeshRenderer>(true)) {
    ++meshes;
    EXPECT_EQ(mesh->material()->color.a, 0.0f) << mesh->gameObject()->name;
    // An alpha of 0 hides a mesh only if its material blends, so both are checked on each mesh,
    // including those on inactive objects.
    EXPECT_TRUE(mesh->material()->isTransparent()) << mesh->gameObject()->name;
  }
  // Guards the loop above, which would pass without checking anything if no meshes were found.
  EXPECT_GT(meshes, 20) << "the bars, the door and the prisoner";
  ASSERT_TRUE(prison->flyingSkin());
  EXPECT_EQ(Look(prison->flyingSkin()), Look(prisoner->gameObject())) << "the prisoner is the reward";
}

// A bounce runs the door sequence twice: the door does not shut again, the faded cage does not
// come back, and both rewards give way to the panel's character.
TEST_F(PrisonContentTest, ABouncedCageStaysOpenAndFadedAndBothRewardsGiveWay) {
  StartGame();
  GameObject* cage = HangingCage();
  auto* prison = cage->GetComponent<PrisonController>();
  auto* motion = cage->GetComponent<CageMotion>();
  prison->OnCollisionEnter(GroundContact());
  Frames(12);
  prison->OnCollisionEnter(GroundContact());
  // These are the values of a closed, fully visible cage. Each frame becomes the bound for the
  // next, so the door may only open further and the cage may only grow fainter, even when the
  // second sequence starts.
  float opened = 0, alpha = 1;
  // The second contact comes 0.2 s after the first and its sequence needs about 2 s more. 150
  // frames, or 2.5 s, cover the end of both.
  for (int frame = 0; frame < 150; ++frame) {
    Frames(1);
    EXPECT_GE(motion->opened(), opened) << "frame " << frame;
    EXPECT_LE(motion->alpha(), alpha) << "frame " << frame;
    opened = motion->opened();
    alpha = motion->alpha();
  }
  EXPECT_EQ(prison->doorSequences(), 2);
  EXPECT_EQ(alpha, 0.0f);
  ASSERT_EQ(prison->flownSkins().size(), 2u);
  for (auto& reward : prison->flownSkins()) EXPECT_TRUE(reward && reward->activeSelf());
  prison->HideFlownSkins();
  // The rewards are switched off, not destroyed: the list still holds them and they can be asked
  // for their state.
  for (auto& reward : prison->flownSkins()) EXPECT_FALSE(reward->activeSelf());
}

// The lists count differently. An indexLevel of k means entry k in the panel's list but entry k -
// 1 in the shop's and the boy's, so a prison with 1 rewards shop skin 0. A change to one list has
// to keep this offset.
TEST_F(PrisonContentTest, EachPrisonLevelsRewardPrisonerPanelEntryShopSkinAndBoySkinAgree) {
  StartGame();
  ASSERT_TRUE(LevelManager::Instance && UIManager::Instance && ShopManager::Instance);
  ASSERT_TRUE(UIManager::Instance->CompletePanelCharacter);
  ASSERT_TRUE(UIManager::Instance->skinTarget);
  auto* panel = UIManager::Instance->CompletePanelCharacter->GetComponent<CompletePanelCharacter>();
  ASSERT_TRUE(panel);
  const auto& shopSkins = ShopManager::Instance->shopSkins;
  auto* boySkins = Templates::Get("boy")->GetComponent<UpdateCharacterSkins>();
  ASSERT_TRUE(boySkins);
  const auto& prisons = LevelManager::Instance->prisonLevel;
  ASSERT_EQ(prisons.size(), 6u);
  std::set<int> indices;
  std::set<std::string> looks;
  for (size_t p = 0; p < prisons.size(); ++p) {
    GameObject* level = prisons[p];
    ASSERT_TRUE(level) << p;
    const auto* data = level->GetComponent<PrisonLevelData>();
    ASSERT_TRUE(data) << level->name;
    const int k = data->indexLevel;
    indices.insert(k);
    ASSERT_GE(k, 1) << level->name;
    // Strictly less for the panel, which is read at k; the two lists read at k - 1 may be exactly
    // k long. The asserts have to come before the reads below.
    ASSERT_LT(k, static_cast<int>(panel->characterSkins.size())) << level->name;
    ASSERT_LE(k, static_cast<int>(shopSkins.size())) << level->name;
    ASSERT_LE(k, static_cast<int>(boySkins->characterSkins.size())) << level->name;
    // The level is inspected as a template, without being instantiated, and the search takes in
    // inactive children.
    const auto* cage = level->GetComponentInChildren<PrisonController>(true);
    ASSERT_TRUE(cage && cage->skin && cage->prisonerAnimator) << level->name;
    const std::string reward = Look(cage->skin);
    looks.insert(reward);
    EXPECT_EQ(Look(cage->prisonerAnimator->gameObject()), reward) << level->name;
    EXPECT_EQ(Look(panel->characterSkins[k]), reward) << level->name;
    EXPECT_EQ(BoySkin(boySkins->characterSkins[k - 1]), reward) << level->name << " rewards shop skin " << k - 1;
    EXPECT_EQ(shopSkins[k - 1].unlockType, UnlockType::RescueLevel) << level->name;
  }
  // Six different indices and six different looks mean that no two prisons share a reward slot or
  // give the same outfit.
  EXPECT_EQ(indices.size(), 6u);
  EXPECT_EQ(looks.size(), 6u);
  // The check in the other direction: a filled panel entry must belong to some prison. Empty
  // entries are allowed, but a figure at index 0 would fail, because each prison's index is at
  // least 1.
  for (size_t i = 0; i < panel->characterSkins.size(); ++i) {
    if (!panel->characterSkins[i]) continue;
    EXPECT_TRUE(indices.count(static_cast<int>(i))) << "panel entry " << i << " has no prison";
  }
}

}  // namespace
