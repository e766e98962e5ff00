// The layout is only redone when something it reads changed: every such change must still
// reach the elements by the next frame.
#include <functional>
#include <string>
#include <vector>

#include "ui/UiFixture.h"

namespace {

class CanvasLayoutTest : public UiTest {
 protected:
  // A panel stretched over the canvas less 20 px a side, and a 10 px square pinned by its
  // top-right corner to the panel's top-right corner.
  void Build() {
    panel_ = Element("panel", {}, {-40, -40});
    panel_->SetAnchorMin({0, 0});
    panel_->SetAnchorMax({1, 1});
    corner_ = Element("corner", {}, {10, 10}, panel_->gameObject());
    corner_->SetAnchorMin({1, 1});
    corner_->SetAnchorMax({1, 1});
    corner_->SetPivot({1, 1});
    other_ = Element("other", {-100, 0}, {200, 100});
  }
  RectTransform* panel_ = nullptr;
  RectTransform* corner_ = nullptr;
  RectTransform* other_ = nullptr;
};

TEST_F(CanvasLayoutTest, ChangesAboveAnElementReachItByTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void()> change;
    Vector3 corner;  // the square's pivot on the screen afterwards
  };
  const Case cases[] = {
      {"nothing", [] {}, {520, 940, 0}},
      {"the screen grows", [] { Screen::SetResolution(600, 1000); }, {580, 980, 0}},
      {"the canvas scales", [this] { canvas_->constantScaleFactor = 2; }, {500, 920, 0}},
      {"the panel shrinks", [this] { panel_->SetSizeDelta({-100, -100}); }, {490, 910, 0}},
      {"the panel's anchors narrow", [this] { panel_->SetAnchorMax({0.5f, 1}); }, {250, 940, 0}},
      {"the square moves to another panel",
       [this] { corner_->transform()->SetParent(other_->transform(), false); },
       {270, 530, 0}},
      {"a copy under the other panel",
       [this] {
         corner_ = Object::Instantiate(corner_, other_->transform());
       },
       {270, 530, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    Frames(2);
    c.change();
    Frames(1);
    ExpectNear(corner_->transform()->position(), c.corner);
    // Start the next case from an empty canvas.
    Screen::SetResolution(540, 960);
    canvas_->constantScaleFactor = 1;
    for (Transform* t : std::vector<Transform*>(canvasGo_->transform()->children()))
      Object::DestroyImmediate(t->gameObject());
  }
}

TEST_F(CanvasLayoutTest, ASettledLayoutWritesNothing) {
  Build();
  Frames(2);
  const uint64_t settled = canvasGo_->transform()->hierarchyVersion();
  Canvas::ForceUpdateCanvases();
  Frames(1);
  EXPECT_EQ(canvasGo_->transform()->hierarchyVersion(), settled);
  // A move made by hand becomes the element's anchored position at the next layout.
  panel_->transform()->SetLocalPosition({10, 5, 0});
  Frames(1);
  ExpectNear(corner_->transform()->position(), {530, 945, 0});
  EXPECT_NE(canvasGo_->transform()->hierarchyVersion(), settled);
}

TEST_F(CanvasLayoutTest, DrawOrderGoesBySortingOrderThenByWhenEnabled) {
  // The fixture's canvas has order 0 and came first.
  const int orders[] = {3, 1, 3, 0, 1, -2};
  std::vector<Canvas*> made;
  for (int order : orders) {
    GameObject* go = GameObject::Create("c" + std::to_string(made.size()));
    go->AddComponent<RectTransform>();
    made.push_back(go->AddComponent<Canvas>());
    made.back()->sortingOrder = order;
  }
  Canvas* fixture = canvasGo_->GetComponent<Canvas>();
  const std::vector<Canvas*> expected = {made[5], fixture, made[3], made[1], made[4], made[0], made[2]};
  EXPECT_EQ(Canvas::DrawOrder(), expected);
  // Switched off and on again, one joins the back of its order.
  made[0]->SetEnabled(false);
  made[0]->SetEnabled(true);
  const std::vector<Canvas*> after = {made[5], fixture, made[3], made[1], made[4], made[2], made[0]};
  EXPECT_EQ(Canvas::DrawOrder(), after);
}

}  // namespace
