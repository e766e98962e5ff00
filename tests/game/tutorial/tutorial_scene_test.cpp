// The tutorial as the shipped game scene wires it: the hint button, its video icon and the
// level-3 pointer follow the level's rules, the pointer bobs while shown, and level 3's free hint
// numbers its two cut points.
#include "../ui/ui_test_support.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "game/addons/Prefs.h"
#include "game/managers/LevelManager.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialManager.h"

using AddOns::Prefs;

namespace {

const std::string kContent = std::string(HW_TEST_DATA_DIR) + "/../content";

class TutorialSceneTest : public UiFlowTest {
 protected:
  void TearDown() override {
    Runner::Stop();
    UiFlowTest::TearDown();
  }
  // A later load of the run at `level`: play starts at once.
  void StartAt(int level) {
    Prefs::SetUserLev(level);
    UIManager::SplashShown = true;
    RunOptions run;
    run.contentDir = kContent;
    run.dataDir = (dir_ / "data").string();
    Runner::Start(run);
    Frames(1);
  }
  static GameObject* Find(const std::string& path) {
    GameObject* canvas = GameObject::Find("Canvas");
    Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
};

TEST_F(TutorialSceneTest, TheHintButtonItsVideoIconAndThePointerFollowTheLevel) {
  struct Case {
    int level;
    bool button, videoIcon, pointer;
  };
  for (const Case c : {Case{1, false, false, false}, Case{2, false, false, false}, Case{3, true, false, true},
                       Case{4, true, true, false}, Case{9, true, true, false}}) {
    StartAt(c.level);
    // The level-1 tutorial takes the button away for good (held by Ref: it may be destroyed).
    Ref<GameObject> button = Find("Gameplay/Body/Hint");
    Ref<GameObject> icon = Find("Gameplay/Body/Hint/AdIcon");
    GameObject* pointer = Find("Gameplay/Body/HintPointer");
    ASSERT_TRUE(button && icon && pointer) << c.level;
    ASSERT_TRUE(TutorialManager::Instance) << c.level;
    EXPECT_EQ(TutorialManager::Instance->hintBtnToturialObject.get(), pointer);
    EXPECT_EQ(TutorialManager::Instance->adIcon.get(), icon.get());
    Frames(60);
    EXPECT_FALSE(pointer->activeSelf()) << "not before 1.5 s, level " << c.level;
    Frames(40);
    EXPECT_EQ(button && button->activeSelf(), c.button) << c.level;
    if (c.button) {
      EXPECT_EQ(icon->activeSelf(), c.videoIcon) << c.level;
    }
    EXPECT_EQ(pointer->activeSelf(), c.pointer) << c.level;
    Runner::Stop();
    World::Reset();
  }
}

TEST_F(TutorialSceneTest, LevelThreesFreeHintNumbersItsTwoCutsAndPutsThePointerAndTheButtonAway) {
  StartAt(3);
  GameObject* pointer = Find("Gameplay/Body/HintPointer");
  GameObject* button = Find("Gameplay/Body/Hint");
  ASSERT_TRUE(pointer && button);
  Ref<GameObject> buttonRef = button;
  auto* rect = pointer->GetComponent<RectTransform>();
  const Vector2 rest = rect->anchoredPosition();
  EXPECT_EQ(button->transform()->localScale(), Vector3::zero) << "hidden until it is shown";
  Frames(100);
  EXPECT_EQ(button->transform()->localScale(), Vector3::one) << "popped up 0.25 s into the level";
  ASSERT_TRUE(pointer->activeSelf());
  Frames(15);
  EXPECT_LT(rect->anchoredPosition().y, rest.y - 5) << "bobs down towards the button";
  TutorialManager::Instance->OnClick_Hint();
  Frames(2);
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_EQ(rect->anchoredPosition(), rest) << "back in place for another showing";
  std::vector<std::string> steps;
  for (Tutorial* hand : Object::FindObjectsOfType<Tutorial>()) {
    ASSERT_TRUE(hand->isTutorialStarted);
    steps.push_back(hand->stepText->text);
  }
  std::sort(steps.begin(), steps.end());
  EXPECT_EQ(steps, (std::vector<std::string>{"1", "2"}));
  Frames(25);
  ASSERT_TRUE(buttonRef);
  EXPECT_EQ(button->transform()->localScale(), Vector3::zero) << "shrunk away";
  Frames(40);
  EXPECT_FALSE(buttonRef) << "and gone a second after the tap";
}

// Level 1 teaches, level 3 and every level after it (prison levels too) offer the hint: each of
// them marks where its cuts go, so a hint (or a watched video) always shows hands.
TEST_F(TutorialSceneTest, EveryLevelThatOffersAHintMarksItsCuts) {
  StartAt(1);
  const auto& levels = LevelManager::Instance->levels;
  const auto& prisons = LevelManager::Instance->prisonLevel;
  ASSERT_GE(levels.size(), 3u);
  std::vector<GameObject*> offering;
  for (size_t i = 0; i < levels.size(); ++i)
    if (i != 1) offering.push_back(levels[i]);  // level 2 has no hint button
  for (const auto& p : prisons) offering.push_back(p);
  for (GameObject* level : offering) {
    ASSERT_TRUE(level);
    Transform* marks = nullptr;
    for (int i = 0; i < level->transform()->childCount(); ++i)
      if (level->transform()->GetChild(i)->gameObject()->tag == "Tutorials") marks = level->transform()->GetChild(i);
    ASSERT_TRUE(marks) << level->name << " has no \"Tutorials\" object";
    EXPECT_GE(marks->childCount(), 1) << level->name;
  }
}

}  // namespace
