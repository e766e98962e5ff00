/*
 * Hands contacts to a PrisonController and counts frames, 60 to the second, to follow what a
 * landing sets off. A ground contact starts a door sequence; about 1.5 s later the cage stops
 * colliding and fades, and then the reward appears and flies to the panel's slot. The reward and
 * the panel's character are brought together through the UIManager and LevelManager instances,
 * which the tests fill in by hand before the first frame. Tests that loop end each round with
 * World::Reset, so every round builds its own scene.
 */
#include "../events_test_support.h"
#include "engine/render/Camera.h"
#include "game/PrisonLevelData.h"
#include "game/managers/LevelManager.h"
#include "game/prison/CompletePanelCharacter.h"
#include "game/prison/PrisonController.h"
#include "game/prison/SkinSlotAnchor.h"
#include "game/ui/UIManager.h"
#include "physics/BoxCollider.h"
#include "physics/Collision.h"
#include "physics/HingeJoint.h"
#include "physics/Rigidbody.h"

namespace {

class PrisonTest : public EventsLogTest {
 protected:
  // Builds a bare cage with the parts the fade has to deal with: a body, a collider and a joint.
  // The reward template is inactive, so a test that needs a visible copy must switch it on first.
  PrisonController* Cage() {
    GameObject* cage = GameObject::Create("Cage");
    cage->AddComponent<Rigidbody>();
    cage->AddComponent<BoxCollider>();
    cage->AddComponent<HingeJoint>();
    auto* prison = cage->AddComponent<PrisonController>();
    GameObject* reward = GameObject::Create("RewardTemplate");
    reward->SetActive(false);
    prison->skin = reward;
    return prison;
  }
  static Collision Touching(const char* tag) {
    GameObject* other = GameObject::Create(std::string(tag) + "Box");
    other->tag = tag;
    static float x = 100;  // far from the cage and each other: only the contacts the test sends
    other->transform()->SetPosition(Vector3(x += 10, 0, 0));
    Collision c;
    c.collider = other->AddComponent<BoxCollider>();
    return c;
  }
};

TEST_F(PrisonTest, EveryGroundContactRunsTheDoorSequenceAndTheCageStopsCollidingAsItFades) {
  PrisonController* cage = Cage();
  Frames(1);
  cage->OnCollisionEnter(Touching("Untagged"));
  Frames(2);
  EXPECT_EQ(cage->doorSequences(), 0) << "only the ground opens the door";
  cage->OnCollisionEnter(Touching("Ground"));
  Frames(6);  // bounces 0.1 s later
  cage->OnCollisionEnter(Touching("Ground"));
  Frames(2);
  EXPECT_EQ(cage->doorSequences(), 2);
  // The door opening alone changes nothing physical: the body still moves and the collider still
  // works until the fade begins.
  EXPECT_FALSE(cage->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(cage->GetComponent<BoxCollider>()->enabled());
  Frames(90);  // past 1.5 s of the first sequence
  EXPECT_TRUE(cage->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(cage->GetComponent<BoxCollider>()->enabled());
  EXPECT_FALSE(cage->GetComponent<HingeJoint>());
  EXPECT_FALSE(cage->flyingSkin()) << "the reward waits for the fade";
  // The second contact came 6 frames after the first, so its sequence ends near frame 126, counted
  // from the first contact. This wait reaches about frame 138 and so covers both.
  Frames(40);
  ASSERT_TRUE(cage->flyingSkin()) << "the second sequence, tolerated, ends as well";
  EXPECT_EQ(cage->flyingSkin()->transform()->position(), cage->transform()->position());
}

// The reward lands under the panel's slot, in front of the camera; the panel's character, shown
// before it lands or after, takes its place.
TEST_F(PrisonTest, TheRewardFliesToTheSlotAndThePanelCharacterTakesItsPlace) {
  // The two rounds differ in when the panel opens: while the reward is still flying, or after it
  // has landed. In the end the reward must be hidden either way.
  for (bool panelFirst : {true, false}) {
    GameObject* eye = GameObject::Create("Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition(Vector3(0, 1, -14));
    Camera* camera = eye->AddComponent<Camera>();
    GameObject* uiObject = GameObject::Create("UI");
    uiObject->SetActive(false);  // only its scene references matter here
    auto* ui = uiObject->AddComponent<UIManager>();
    GameObject* slot = GameObject::Create("Slot");
    slot->transform()->SetPosition(Vector3(400, 700, 0));  // an overlay canvas's world space is pixels
    ui->skinTarget = slot->transform();
    UIManager::Instance = ui;
    auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    GameObject* prisonLevel = GameObject::Create("Prison");
    prisonLevel->AddComponent<PrisonLevelData>()->indexLevel = 1;
    levels->currPrisonLevel = prisonLevel;
    LevelManager::Instance = levels;
    GameObject* panelObject = GameObject::Create("PanelCharacter");
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<CompletePanelCharacter>();
    // The index 1 set on the prison level selects the second entry. The first is left null, which
    // the panel has to cope with.
    panel->characterSkins = {nullptr, GameObject::Create("Entry1")};
    ui->CompletePanelCharacter = panelObject;

    PrisonController* cage = Cage();
    cage->skin->SetActive(true);  // so that its copy starts shown
    // Keeps the cage at its place, since the flight starts there and the halfway check measures
    // from that point.
    cage->GetComponent<Rigidbody>()->SetIsKinematic(true);
    cage->transform()->SetPosition(Vector3(-3, -4, 0));
    Frames(1);
    cage->OnCollisionEnter(Touching("Ground"));
    // 1.5 s until the fade, 0.5 s of fading, about 0.08 s of pause and 0.4 s of flight. The 30
    // frames further down then outlast the other half.
    Frames(1 + 90 + 30 + 5 + 24);  // door, fade, the pause before the flight, half the flight
    ASSERT_TRUE(cage->flyingSkin()) << panelFirst;
    EXPECT_TRUE(cage->flyingSkin()->activeSelf());
    // The depth is the camera's distance from the world's origin less 10. For (0, 1, -14) that is
    // the root of 197, about 14.04, so the slot lies about 4.04 in front of the camera.
    const Vector3 goal = camera->ScreenToWorldPoint(Vector3(400, 700, Vector3(0, 1, -14).magnitude() - 10));
    ASSERT_TRUE(SkinSlotAnchor::SlotPoint());
    EXPECT_LT(Vector3::Distance(*SkinSlotAnchor::SlotPoint(), goal), 1e-4f);
    const Vector3 halfway = cage->flyingSkin()->transform()->position();
    EXPECT_GT(Vector3::Distance(halfway, Vector3(-3, -4, 0)), 0.5f) << "on its way";
    EXPECT_GT(Vector3::Distance(halfway, goal), 0.5f) << "not there yet";
    EXPECT_FALSE(cage->skinArrived());
    if (panelFirst) panelObject->SetActive(true);
    Frames(30);
    ASSERT_TRUE(cage->skinArrived()) << panelFirst;
    GameObject* reward = cage->flyingSkin();
    EXPECT_LT(Vector3::Distance(reward->transform()->position(), goal), 1e-3f);
    // Projecting the landing point back must give the slot's pixel, 400 by 700, so the reward
    // covers the slot on screen although it is placed in the world.
    const Vector3 onScreen = camera->WorldToScreenPoint(reward->transform()->position());
    EXPECT_NEAR(onScreen.x, 400, 0.5f);
    EXPECT_NEAR(onScreen.y, 700, 0.5f);
    if (panelFirst) {
      EXPECT_FALSE(reward->activeSelf()) << "landed on the panel's character";
    } else {
      EXPECT_TRUE(reward->activeSelf()) << "waits in the slot for the panel";
      panelObject->SetActive(true);
      Frames(20);  // the panel character shows its entry after 0.3 s
      EXPECT_TRUE(panel->characterSkins[1]->activeSelf());
      EXPECT_FALSE(reward->activeSelf());
    }
    World::Reset();
  }
}

TEST_F(PrisonTest, ThePanelCharacterShowsTheEntryOfIndexLevel) {
  // With index 3 one entry of six stays shown. With -1 the level gets no PrisonLevelData at all,
  // no entry matches, and all six must be hidden.
  for (int index : {3, -1}) {
    auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    GameObject* prison = GameObject::Create("Prison");
    if (index >= 0) prison->AddComponent<PrisonLevelData>()->indexLevel = index;
    levels->currPrisonLevel = prison;
    LevelManager::Instance = levels;
    auto* panel = GameObject::Create("PanelCharacter")->AddComponent<CompletePanelCharacter>();
    for (int i = 0; i < 6; ++i) panel->characterSkins.emplace_back(GameObject::Create(std::to_string(i)));
    Frames(1);
    // The entries are created active, so the first one still shows until the delay of 0.3 s, or 18
    // frames, is over. The 20 frames that follow go past it.
    EXPECT_TRUE(panel->characterSkins[0]->activeSelf()) << "not before 0.3 s";
    Frames(20);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(panel->characterSkins[i]->activeSelf(), i == index) << index << " " << i;
    World::Reset();
  }
}

}  // namespace
