/*
 * Drives the tutorial hands and the hint button through a small generated scene, with the stored
 * level number deciding which rules apply. Build writes the scene, loads it and sets the tutorial
 * up; the tests then call the manager directly, as a cut, a tap or a video result would, and step
 * frames at 60 a second to see what remains. Hands are counted by finding live Tutorial objects,
 * while the button, icon and pointer are looked up by name. Tests that loop over several cases
 * reset the world after each one.
 */
#include "../events_test_support.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneManager.h"
#include "game/addons/Prefs.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialManager.h"

using AddOns::Prefs;

namespace {

// A level with `points` cut points under "Tutorials", a hint button with its video icon, the
// level-3 pointer and a hand template.
class TutorialTest : public EventsLogTest {
 protected:
  // The level is stored before the load, so objects that read it while starting already see the
  // right one. With `points` 2 the scene gets P0 at (0, 2, 0) and P1 at (1, 2, 0).
  void Build(int level, int points) {
    Prefs::SetUserLev(level);
    std::string kids;
    // The separator goes before each entry but the first, which keeps the array valid; 0 points
    // give an empty list.
    for (int i = 0; i < points; ++i)
      kids += std::string(i ? ", " : "") + R"({"name": "P)" + std::to_string(i) + R"(", "position": [)" +
              std::to_string(i) + R"(, 2, 0]})";
    Write("templates/hand.json", R"({"name": "Hand", "components": [{"type": "Tutorial",
        "handTrans": {"ref": "HandArt"}, "handSprite": {"ref": "HandArt", "component": "SpriteRenderer"},
        "stepText": {"ref": "Step", "component": "TextMesh"}}],
      "children": [{"name": "HandArt", "components": [{"type": "SpriteRenderer"}]},
                   {"name": "Step", "components": [{"type": "TextMesh"}]}]})");
    Write("scenes/tut.json", R"({"objects": [
      {"name": "Tutorials", "tag": "Tutorials", "children": [)" + kids + R"(]},
      {"name": "HintBtn", "children": [{"name": "AdIcon"}]},
      {"name": "Pointer", "active": false},
      {"name": "Tutorial", "components": [{"type": "TutorialManager", "tutorialPrefab": {"template": "hand"},
        "hintBtn": {"ref": "HintBtn"}, "adIcon": {"ref": "HintBtn/AdIcon"}, "hintBtnToturialObject": {"ref": "Pointer"}}]}]})");
    SceneManager::LoadSceneNow("tut");
    Frames(1);
    Manager().SetupTutorial();
  }
  static TutorialManager& Manager() { return *TutorialManager::Instance; }
  static std::vector<Tutorial*> Hands() { return Object::FindObjectsOfType<Tutorial>(); }
  // A hidden label counts as an empty string, so a lone unnumbered hand gives {""} while no hands
  // give an empty list. Sorting makes the result independent of the order in which the hands are
  // found.
  static std::vector<std::string> Steps() {
    std::vector<std::string> out;
    for (Tutorial* t : Hands()) out.push_back(t->stepText->gameObject()->activeSelf() ? t->stepText->text : "");
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(TutorialTest, HandsAreNumberedOnlyWhenThereIsMoreThanOnePoint) {
  struct Case {
    int points;
    std::vector<std::string> steps;
  };
  for (const Case& c : {Case{1, {""}}, Case{3, {"1", "2", "3"}}}) {
    Build(1, c.points);
    ASSERT_EQ(Manager().tutorialPoints.size(), static_cast<size_t>(c.points));
    Manager().ShowToturial();
    Frames(2);
    EXPECT_EQ(Steps(), c.steps) << c.points;
    for (Tutorial* t : Hands()) {
      EXPECT_TRUE(t->isTutorialStarted);
      EXPECT_EQ(t->transform()->parent()->gameObject()->name.substr(0, 1), "P");
    }
    Frames(30);  // 0.5 s into the stroke: the hand has moved towards x 3
    for (Tutorial* t : Hands()) EXPECT_GT(t->handTrans->localPosition().x, 0.1f);
    // Hands left from this case would otherwise be counted in the next one.
    World::Reset();
  }
}

TEST_F(TutorialTest, LevelOneHidesTheHandsOnTheFirstCutAndLevelThreeKeepsThem) {
  for (int level : {1, 3}) {
    Build(level, 2);
    Manager().ShowToturial();
    Frames(2);
    ASSERT_EQ(Hands().size(), 2u);
    Manager().HideHint();
    Manager().HideToturial();
    Frames(1);
    EXPECT_EQ(Hands().size(), level == 3 ? 2u : 0u) << level;
    Frames(70);  // 1.17 s
    // By now 71 frames (1.18 s) have passed since the hide: at level 1 the manager itself is gone,
    // at level 3 it stays.
    EXPECT_EQ(TutorialManager::Instance.get() != nullptr, level == 3) << level;
    World::Reset();
  }
}

TEST_F(TutorialTest, LevelFiveLosesItsHintOfferOnTheFirstCut) {
  Build(5, 2);
  EXPECT_TRUE(GameObject::Find("HintBtn"));
  EXPECT_TRUE(GameObject::Find("AdIcon")) << "a paid hint shows its video icon";
  Manager().HideHint();
  Manager().HideToturial();
  Frames(60);
  ASSERT_TRUE(TutorialManager::Instance) << "not before 1.1 s";
  // 70 frames make 1.17 s, so the two checks bracket the 1.1 s delay.
  Frames(10);
  EXPECT_FALSE(TutorialManager::Instance);
  EXPECT_TRUE(Hands().empty());
}

TEST_F(TutorialTest, ARewardedHintShowsHandsAndTheNextCutHidesThem) {
  Build(4, 2);
  // An unwatched video gives no hands and leaves the button in place for another try.
  Manager().HintVideoOutcome(false);
  Frames(2);
  EXPECT_TRUE(Hands().empty());
  EXPECT_TRUE(GameObject::Find("HintBtn"));
  Manager().HintVideoOutcome(true);
  Frames(2);
  EXPECT_EQ(Hands().size(), 2u);
  Frames(60);
  EXPECT_FALSE(GameObject::Find("HintBtn")) << "the hint button goes 1 s after its hide";
  Manager().HideHint();
  Frames(1);
  EXPECT_TRUE(Hands().empty());
}

TEST_F(TutorialTest, LevelThreePointsAtTheFreeHintAndTheButtonGoesWhenTapped) {
  Build(3, 1);
  EXPECT_FALSE(GameObject::Find("AdIcon")) << "the level-3 hint is free";
  Manager().StartCoroutine(Manager().ShowHintBtnToturial());
  // 85 frames are 1.42 s and 95 are 1.58 s, so the pointer has to appear between them.
  Frames(85);
  EXPECT_FALSE(GameObject::Find("Pointer"));
  Frames(10);
  EXPECT_TRUE(GameObject::Find("Pointer"));
  Manager().OnClick_Hint();
  Frames(2);
  EXPECT_FALSE(GameObject::Find("Pointer"));
  EXPECT_EQ(Hands().size(), 1u);
  EXPECT_TRUE(GameObject::Find("HintBtn"));
  Frames(60);
  EXPECT_FALSE(GameObject::Find("HintBtn"));
}

TEST_F(TutorialTest, HandsAskedForBeforeTheLevelIsInFollowItsPoints) {
  Build(1, 2);
  // An empty list stands for a level that has not arrived. The request made now has to be
  // remembered, because ShowToturial is not called again after SetupTutorial finds the points.
  Manager().tutorialPoints.clear();
  Manager().ShowToturial();
  Frames(2);
  EXPECT_TRUE(Hands().empty());
  Manager().SetupTutorial();
  Frames(2);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(TutorialTest, LevelTwoHasNoHintButton) {
  Build(2, 1);
  EXPECT_FALSE(GameObject::Find("HintBtn"));
}

}  // namespace
