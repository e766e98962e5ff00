/*
 * Checks where UI elements land on screen by comparing their world corners with pixel rectangles
 * worked out by hand. Tests place elements on the fixture's 540 x 960 overlay canvas, change
 * anchors, pivot, size, transform, canvas scale or safe area, and read the corners again. Until a
 * test changes the scaling, one canvas unit is one pixel; y grows upwards and the screen centre is
 * (270, 480).
 */
#include <cmath>

#include "engine/scene/Loader.h"
#include "engine/ui/SafeArea.h"
#include "ui/UiFixture.h"

namespace {

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceElementsInScreenPixels) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect screen;
  };
  // The size is added to the span between the anchors, and the position moves the pivot away from
  // them. Stretched: 540 - 20 = 520 wide, so x runs from 10 to 530. Top-right: the pivot is at
  // (535, 955), and 80 x 60 reaches back to (455, 895).
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, Rect::MinMaxRect(230, 475, 330, 525)},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, Rect::MinMaxRect(10, 20, 530, 940)},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {80, 60}, Rect::MinMaxRect(455, 895, 535, 955)},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 100}, Rect::MinMaxRect(0, 10, 540, 110)},
      {"left half, pivot low", {0, 0}, {0.5f, 1}, {0, 0}, {4, 0}, {0, 0}, Rect::MinMaxRect(4, 0, 274, 960)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = Element(c.name, {}, {});
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.size);
    rt->SetAnchoredPosition(c.position);
    ExpectCorners(rt, c.screen);
    EXPECT_EQ(rt->rect().size(), c.screen.size());
    ExpectNear(rt->anchoredPosition(), c.position);
  }
  // Nested: bottom-left anchored inside the top-right element.
  RectTransform* parent = Element("parent", {}, {80, 60});
  parent->SetAnchorMin({1, 1});
  parent->SetAnchorMax({1, 1});
  parent->SetPivot({1, 1});
  parent->SetAnchoredPosition({-5, -5});
  RectTransform* child = Element("child", {2, 3}, {10, 10}, parent->gameObject());
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({0, 0});
  child->SetPivot({0, 0});
  ExpectCorners(child, Rect::MinMaxRect(457, 898, 467, 908));
  // Offsets are the corners relative to the anchors.
  ExpectNear(child->offsetMin(), {2, 3});
  ExpectNear(child->offsetMax(), {12, 13});
  // Only the upper right corner moves: the width grows from 10 to 20 and the lower left stays at
  // (457, 898).
  child->SetOffsetMax({22, 13});
  ExpectCorners(child, Rect::MinMaxRect(457, 898, 477, 908));
}

TEST_F(RectTransformTest, ScaleWithScreenSizeBlendsWidthAndHeightInLogSpace) {
  struct Case {
    int w, h;
    Vector2 reference;
    float match, expected;
  };
  // In the last three rows the width ratio is 1000 / 500 = 2 and the height ratio is 1. Halfway in
  // log space is the square root of 2, about 1.414, where a plain average would give 1.5.
  const Case cases[] = {{540, 960, {1080, 1920}, 0, 0.5f},    {540, 960, {1080, 1920}, 1, 0.5f},
                        {1000, 1000, {500, 1000}, 0, 2},      {1000, 1000, {500, 1000}, 1, 1},
                        {1000, 1000, {500, 1000}, 0.5f, std::sqrt(2.0f)}};
  canvas_->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  for (const Case& c : cases) {
    Screen::SetResolution(c.w, c.h);
    canvas_->referenceResolution = c.reference;
    canvas_->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas_->scaleFactor(), c.expected, 1e-4f);
    ExpectNear(canvas_->size(), {c.w / c.expected, c.h / c.expected}, 1e-2f);
  }
  // Width and height ratios are both 0.5 from here on, so the match value left by the loop makes
  // no difference.
  Screen::SetResolution(540, 960);
  canvas_->referenceResolution = {1080, 1920};
  RectTransform* rt = Element("e", {100, 0}, {200, 200});
  // At scale 0.5 the offset is 50 pixels and the side 100, so x runs 50 either side of 320.
  ExpectCorners(rt, Rect::MinMaxRect(270, 430, 370, 530));
  // A 1080-wide full-screen element covers the whole screen.
  RectTransform* full = Element("full", {}, {});
  full->SetAnchorMin({0, 0});
  full->SetAnchorMax({1, 1});
  EXPECT_EQ(full->rect().size(), Vector2(1080, 1920));
  ExpectCorners(full, Rect(0, 0, 540, 960));
}

TEST_F(RectTransformTest, MovingTheTransformBecomesTheAnchoredPosition) {
  RectTransform* rt = Element("coin", {0, 0}, {50, 50});
  // Placing an element at a screen point (world space of an overlay canvas is pixels).
  rt->transform()->SetPosition({300, 500, 0});
  // This is (300, 500) minus the screen centre (270, 480).
  ExpectNear(rt->anchoredPosition(), {30, 20}, 1e-3f);
  // A local-position move, like a page container sliding to its second page.
  rt->transform()->SetLocalPosition({-1200, 0, 0});
  EXPECT_EQ(rt->anchoredPosition().x, -1200);
  // A write of the anchored position wins over the old transform position.
  rt->SetAnchoredPosition({7, 8});
  ExpectNear(rt->transform()->localPosition(), {7, 8, 0});
  ExpectCorners(rt, Rect::MinMaxRect(252, 463, 302, 513));
  // Changing the anchors keeps the anchored position and moves the element.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  ExpectNear(rt->anchoredPosition(), {7, 8});
  // The anchors are now at the screen's lower left, so the centre is at (7, 8) and part of the
  // element lies off screen.
  ExpectCorners(rt, Rect::MinMaxRect(-18, -17, 32, 33));
}

TEST_F(RectTransformTest, ElementsFromDataKeepTheirLayoutWhenCopied) {
  Write("templates/badge.json", R"({"name": "Badge", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "anchoredPosition": [-10, 10], "sizeDelta": [40, 20]},
      {"type": "Image", "color": "#FF0000", "preserveAspect": true}]})");
  GameObject* go = Object::Instantiate(Templates::Get("badge"), canvasGo_->transform());
  auto* rt = go->GetComponent<RectTransform>();
  // The pivot, the lower right corner, is at (540 - 10, 10), and the 40 x 20 size extends left and
  // up from it.
  ExpectCorners(rt, Rect::MinMaxRect(490, 10, 530, 30));
  EXPECT_EQ(go->GetComponent<Image>()->color, Color::red);
  // preserveAspect fits a 2:1 rect with a square sprite, centred on the pivot's side.
  Texture::Solid("rt_test_square", 8, 8, Color::white);
  auto* img = go->GetComponent<Image>();
  img->sprite = Sprite::Get("rt_test_square");
  // The drawn rectangle is relative to the pivot: the element spans x from -40 to 0, and the 20 x
  // 20 picture takes the right half.
  const Rect r = img->drawRect();
  EXPECT_FLOAT_EQ(r.width, 20);
  EXPECT_FLOAT_EQ(r.height, 20);
  EXPECT_FLOAT_EQ(r.xMax(), 0);  // pivot at the right edge
}

TEST_F(RectTransformTest, SafeAreaFitsItsElementToTheUncoveredScreen) {
  RectTransform* area = Element("Safe", {}, {});
  area->gameObject()->AddComponent<SafeArea>();
  RectTransform* inner = Element("Inner", {}, {});
  inner->transform()->SetParent(area->transform(), false);
  inner->SetAnchorMin({0, 0});
  inner->SetAnchorMax({1, 1});
  Frames(1);
  ExpectCorners(area, Rect(0, 0, 540, 960));
  // Leaves 40 pixels uncovered by the safe area at the bottom and, since 40 + 880 = 920, another
  // 40 at the top.
  Screen::SetSafeArea(Rect(0, 40, 540, 880));
  Frames(1);
  ExpectCorners(area, Rect(0, 40, 540, 880));
  ExpectCorners(inner, Rect(0, 40, 540, 880));
  // A safe area reaching past the screen is clipped to it.
  Screen::SetSafeArea(Rect(-10, 0, 600, 900));
  // Read without running a frame, so the clipping is done by Screen and not by the component: x
  // from -10 to 590 becomes 0 to 540.
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 540, 900));
}

TEST_F(RectTransformTest, ContainsScreenPointFollowsRotationAndScale) {
  RectTransform* rt = Element("box", {0, 0}, {100, 100});
  const Vector2 c{270, 480};
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, c + Vector2(49, 49)));
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, c + Vector2(50, 50)));  // the edge
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, c + Vector2(51, 0)));
  rt->transform()->SetLocalEulerAngles({0, 0, 45});
  // (45, 45) is 63.6 from the centre and, after the turn, points straight at a side only 50 away.
  // (0, 69) points at a corner, 70.7 away, and is inside.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, c + Vector2(45, 45)));
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, c + Vector2(0, 69)));
  // Undoes the turn so that only the scale counts: half a side is now 100 pixels, and a screen
  // offset of (20, -10) is (10, -5) in local units.
  rt->transform()->SetLocalEulerAngles({0, 0, 0});
  rt->transform()->SetLocalScale({2, 2, 1});
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, c + Vector2(99, -99)));
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c + Vector2(20, -10), nullptr, local));
  ExpectNear(local, {10, -5}, 1e-4f);
}

}  // namespace
