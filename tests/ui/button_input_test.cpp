#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/scene/Loader.h"
#include "ui/UiFixture.h"

namespace {

// Stands in for game code that acts on the pointer unless the UI took it.
class PointerWatcher : public Component {
 public:
  int gamePresses = 0;
  int gameReleases = 0;
  int clicks = 0;
  bool lastConsumed = false;
  void Update() override {
    lastConsumed = UI::PointerConsumed();
    gamePresses += Input::GetMouseButtonDown(0);
    gameReleases += Input::GetMouseButtonUp(0);
  }
  void OnButton() { ++clicks; }
  static void Reflect(Reflector<PointerWatcher>& r) { r.Method("OnButton", &PointerWatcher::OnButton); }
};
HW_REGISTER_COMPONENT(PointerWatcher)

// A notice that opens the link under a click, like a privacy prompt.
class LinkClicker : public Component, public IPointerClickHandler {
 public:
  Ref<Text> label;
  std::vector<std::string> opened;
  void OnPointerClick(const PointerEventData& e) override {
    const int i = label->FindIntersectingLink(e.position, e.pressEventCamera);
    if (i >= 0) opened.push_back(label->linkInfo()[static_cast<size_t>(i)].id);
  }
};

class ButtonTest : public UiTest {
 protected:
  Color Shown(Button* b) { return b->graphic()->displayedColor(); }
};

TEST_F(ButtonTest, TintFollowsTheStateAndFadesInRealTime) {
  Button* b = MakeButton("Play", {270, 480});
  b->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  b->colors.selectedColor = Color(0.8f, 0.8f, 1, 1);
  b->colors.disabledColor = Color(1, 1, 1, 0.5f);
  b->colors.colorMultiplier = 1;
  b->colors.fadeDuration = 0.1f;
  b->graphic()->color = Color(1, 0, 0, 1);
  Frames(1);
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal);
  EXPECT_EQ(Shown(b), Color(1, 0, 0, 1));

  // Paused game time does not hold the fade back.
  Time::timeScale = 0;
  ui()->PointerDown({270, 480});
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
  Frames(3);  // 0.05 s of the 0.1 s fade
  EXPECT_EQ(Shown(b), Color(0.75f, 0, 0, 1));
  Frames(3);
  EXPECT_EQ(Shown(b), Color(0.5f, 0, 0, 1));
  Time::timeScale = 1;

  ui()->PointerUp({270, 480});
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Selected);
  Frames(6);
  EXPECT_EQ(Shown(b), Color(0.8f, 0, 0, 1));

  // A press elsewhere ends the selection.
  ui()->PointerDown({20, 20});
  ui()->PointerUp({20, 20});
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal);

  b->interactable = false;
  Frames(6);
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Disabled);
  EXPECT_EQ(Shown(b), Color(1, 0, 0, 0.5f));

  // New colours apply at once to the current state (fading), and the multiplier scales them.
  b->interactable = true;
  b->colors.normalColor = Color(0.5f, 0.5f, 0.5f, 1);
  b->colors.colorMultiplier = 2;
  b->colors.fadeDuration = 0;
  Frames(1);
  EXPECT_EQ(Shown(b), Color(1, 0, 0, 2));

  // Hover highlights only with a mouse-style pointer.
  b->colors = ColorBlock();
  UISystem::trackHover = true;
  ui()->PointerMove({270, 480});
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Highlighted);
}

TEST_F(ButtonTest, AClickOnTheUiIsSwallowedAndAPressElsewhereReachesTheGame) {
  Button* b = MakeButton("Retry", {270, 200});
  auto* watcher = GameObject::Create("Game")->AddComponent<PointerWatcher>();
  int clicks = 0;
  b->onClick.Add([&] { ++clicks; });
  PersistentCall call;
  call.target = watcher;
  call.method = "OnButton";
  b->onClickCalls.push_back(call);

  FrameWith(&UISystem::PointerDown, {280, 210});
  EXPECT_TRUE(watcher->lastConsumed);
  EXPECT_TRUE(UI::PointerOverUI());
  EXPECT_EQ(clicks, 0);  // clicks land on release
  Frames(2);
  EXPECT_TRUE(watcher->lastConsumed);  // held
  FrameWith(&UISystem::PointerUp, {280, 210});
  EXPECT_TRUE(watcher->lastConsumed);  // the release belongs to the UI too
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(watcher->clicks, 1);  // data-wired call
  Frames(1);
  EXPECT_FALSE(watcher->lastConsumed);

  // A swipe that starts beside the button is the game's.
  FrameWith(&UISystem::PointerDown, {270, 700});
  EXPECT_FALSE(watcher->lastConsumed);
  FrameWith(&UISystem::PointerMove, {270, 210});
  FrameWith(&UISystem::PointerUp, {270, 210});
  EXPECT_FALSE(watcher->lastConsumed);
  EXPECT_EQ(clicks, 1);

  // Pressed on the button but released off it: no click, still swallowed.
  FrameWith(&UISystem::PointerDown, {270, 200});
  FrameWith(&UISystem::PointerUp, {270, 600});
  EXPECT_TRUE(watcher->lastConsumed);
  EXPECT_EQ(clicks, 1);

  // Not interactable: swallowed, no click.
  b->interactable = false;
  FrameWith(&UISystem::PointerDown, {270, 200});
  FrameWith(&UISystem::PointerUp, {270, 200});
  EXPECT_TRUE(watcher->lastConsumed);
  EXPECT_EQ(clicks, 1);
  b->interactable = true;
  b->Press();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, PressesFromInputOnTheUiAreHiddenFromTheGame) {
  Button* b = MakeButton("Shop", {270, 200});
  int clicks = 0;
  b->onClick.Add([&] { ++clicks; });
  auto* game = GameObject::Create("Game")->AddComponent<PointerWatcher>();
  auto step = [&](InputEvent e) {
    Input::Queue(e);
    Frames(1);
  };
  step(InputEvent::PointerDown(0, {270, 200}));
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
  EXPECT_FALSE(Input::GetMouseButton(0));
  step(InputEvent::PointerMove(0, {275, 205}));
  step(InputEvent::PointerUp(0, {275, 205}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(game->gamePresses, 0);
  EXPECT_EQ(game->gameReleases, 0);

  // A swipe that starts in the scene is the game's, even when it ends on the button.
  step(InputEvent::PointerDown(0, {270, 700}));
  step(InputEvent::PointerMove(0, {270, 200}));
  step(InputEvent::PointerUp(0, {270, 200}));
  EXPECT_EQ(game->gamePresses, 1);
  EXPECT_EQ(game->gameReleases, 1);
  EXPECT_EQ(clicks, 1);

  // A cancelled touch clicks nothing.
  step(InputEvent::PointerDown(0, {270, 200}));
  step(InputEvent::PointerCancel(0));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(game->gamePresses, 1);
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Selected);
  // A second finger that lands on the UI is hidden as well.
  step(InputEvent::PointerDown(1, {270, 200}));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ButtonTest, InactiveHiddenAndPassThroughGraphicsDoNotTakePresses) {
  Button* back = MakeButton("Back", {270, 480}, {200, 200});
  int backClicks = 0, frontClicks = 0;
  back->onClick.Add([&] { ++backClicks; });
  Button* front = MakeButton("Front", {270, 480}, {100, 100});  // later sibling: on top
  front->onClick.Add([&] { ++frontClicks; });
  auto click = [&](Vector2 p) {
    ui()->PointerDown(p);
    ui()->PointerUp(p);
  };

  click({270, 480});
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
  click({355, 480});  // only the back one there
  EXPECT_EQ(backClicks, 1);

  front->gameObject()->SetActive(false);
  click({270, 480});
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 2);
  front->gameObject()->SetActive(true);

  // A decoration that lets presses through, and one that blocks them.
  RectTransform* glow = Element("Glow", {}, {300, 300});
  auto* glowImage = glow->gameObject()->AddComponent<Image>();
  glowImage->raycastTarget = false;
  click({270, 480});
  EXPECT_EQ(frontClicks, 2);
  glowImage->raycastTarget = true;
  click({270, 480});
  EXPECT_EQ(frontClicks, 2);
  EXPECT_TRUE(ui()->pointerConsumed());
  glowImage->SetEnabled(false);
  click({270, 480});
  EXPECT_EQ(frontClicks, 3);

  // A whole inactive canvas neither draws nor hits; a higher sorting order is on top.
  GameObject* popupGo = GameObject::Create("Popup");
  popupGo->AddComponent<RectTransform>();
  auto* popup = popupGo->AddComponent<Canvas>();
  popup->sortingOrder = 5;
  Button* ok = MakeButton("Ok", {270, 480}, {50, 50}, popupGo);
  int okClicks = 0;
  ok->onClick.Add([&] { ++okClicks; });
  click({270, 480});
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(frontClicks, 3);
  ASSERT_EQ(Canvas::DrawOrder().size(), 2u);
  EXPECT_EQ(Canvas::DrawOrder().back(), popup);
  popupGo->SetActive(false);
  EXPECT_EQ(Canvas::DrawOrder().size(), 1u);
  click({270, 480});
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(frontClicks, 4);
  // Nothing under the pointer: not the UI's.
  click({5, 5});
  EXPECT_FALSE(ui()->pointerConsumed());
}

TEST_F(ButtonTest, ClicksReachHandlersAndDataWiredButtons) {
  // A click handler on a parent gets clicks on its label.
  RectTransform* notice = Element("Notice", {}, {400, 200});
  auto* clicker = notice->gameObject()->AddComponent<LinkClicker>();
  RectTransform* labelRt = Element("Label", {}, {400, 100}, notice->gameObject());
  auto* label = labelRt->gameObject()->AddComponent<Text>();
  label->fontSize = 20;
  label->text = "See <link=\"policy\">terms</link>";
  clicker->label = label;
  // Label: 400 wide, centred: x 70..470, top at 530; "See " is 40 px, the link 50 px.
  const Vector2 onLink{70 + 45, 520}, beside{70 + 150, 520};
  ui()->PointerDown(onLink);
  ui()->PointerUp(onLink);
  ui()->PointerDown(beside);
  ui()->PointerUp(beside);
  ASSERT_EQ(clicker->opened.size(), 1u);
  EXPECT_EQ(clicker->opened[0], "policy");

  // Buttons wired in data call registered methods by name.
  Write("templates/menu.json", R"({"name": "Menu", "components": [{"type": "PointerWatcher"}], "children": [
      {"name": "Go", "components": [
        {"type": "RectTransform", "sizeDelta": [120, 40], "anchoredPosition": [0, -300]},
        {"type": "Image"},
        {"type": "Button", "colors": {"pressedColor": "#000000", "fadeDuration": 0},
         "onClick": [{"target": {"ref": ".", "component": "PointerWatcher"}, "method": "OnButton"}]}]}]})");
  GameObject* menu = Object::Instantiate(Templates::Get("menu"), canvasGo_->transform());
  menu->AddComponent<RectTransform>();
  auto* watcher = menu->GetComponent<PointerWatcher>();
  ui()->PointerDown({270, 180});
  Frames(1);
  EXPECT_EQ(menu->transform()->Find("Go")->gameObject()->GetComponent<Image>()->displayedColor(), Color::black);
  ui()->PointerUp({270, 180});
  EXPECT_EQ(watcher->clicks, 1);
  // The copy's call points at the copy's own watcher.
  GameObject* second = Object::Instantiate(menu, canvasGo_->transform());
  menu->SetActive(false);
  ui()->PointerDown({270, 180});
  ui()->PointerUp({270, 180});
  EXPECT_EQ(watcher->clicks, 1);
  EXPECT_EQ(second->GetComponent<PointerWatcher>()->clicks, 1);
}

}  // namespace
