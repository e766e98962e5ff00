#include "../events_test_support.h"
#include "game/PrisonLevelData.h"
#include "game/managers/LevelManager.h"
#include "game/prison/CompletePanelCharacter.h"
#include "game/prison/PrisonController.h"
#include "physics/BoxCollider.h"
#include "physics/Collision.h"
#include "physics/HingeJoint.h"
#include "physics/Rigidbody.h"

namespace {

class PrisonTest : public EventsLogTest {
 protected:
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
  EXPECT_FALSE(cage->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(cage->GetComponent<BoxCollider>()->enabled());
  Frames(90);  // past 1.5 s of the first sequence
  EXPECT_TRUE(cage->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(cage->GetComponent<BoxCollider>()->enabled());
  EXPECT_FALSE(cage->GetComponent<HingeJoint>());
  EXPECT_FALSE(cage->flyingSkin()) << "the reward waits for the fade";
  Frames(40);
  ASSERT_TRUE(cage->flyingSkin()) << "the second sequence, tolerated, ends as well";
  EXPECT_EQ(cage->flyingSkin()->transform()->position(), cage->transform()->position());
}

TEST_F(PrisonTest, ThePanelCharacterShowsTheEntryOfIndexLevel) {
  for (int index : {3, -1}) {
    auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    GameObject* prison = GameObject::Create("Prison");
    if (index >= 0) prison->AddComponent<PrisonLevelData>()->indexLevel = index;
    levels->currPrisonLevel = prison;
    LevelManager::Instance = levels;
    auto* panel = GameObject::Create("PanelCharacter")->AddComponent<CompletePanelCharacter>();
    for (int i = 0; i < 6; ++i) panel->characterSkins.emplace_back(GameObject::Create("S" + std::to_string(i)));
    Frames(1);
    EXPECT_TRUE(panel->characterSkins[0]->activeSelf()) << "not before 0.3 s";
    Frames(20);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(panel->characterSkins[i]->activeSelf(), i == index) << index << " " << i;
    World::Reset();
  }
}

}  // namespace
