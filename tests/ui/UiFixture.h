#pragma once
// A 540 x 960 screen with one overlay canvas at scale 1, and helpers to place elements on it.
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "math/MathExpect.h"
#include "support/EngineFixture.h"

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(540, 960);
    Screen::ResetSafeArea();
    TextMeasure::Reset();
    UISystem::trackHover = false;
    canvasGo_ = GameObject::Create("Canvas");
    canvasGo_->AddComponent<RectTransform>();
    canvas_ = canvasGo_->AddComponent<Canvas>();
  }
  void TearDown() override {
    Screen::SetResolution(540, 960);
    Screen::ResetSafeArea();
    EngineTest::TearDown();
  }
  // An element under `parent` (the canvas by default) with centred anchors and pivot.
  RectTransform* Element(const char* name, Vector2 position, Vector2 size, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent((parent ? parent : canvasGo_)->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }
  Button* MakeButton(const char* name, Vector2 screenCenter, Vector2 size = {100, 60}, GameObject* parent = nullptr) {
    RectTransform* rt = Element(name, screenCenter - Vector2(270, 480), size, parent);
    rt->gameObject()->AddComponent<Image>();
    return rt->gameObject()->AddComponent<Button>();
  }
  static void ExpectCorners(const RectTransform* rt, Rect expected, float tol = 1e-3f) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    ExpectNear(c[0], {expected.xMin(), expected.yMin(), 0}, tol);
    ExpectNear(c[2], {expected.xMax(), expected.yMax(), 0}, tol);
  }
  UISystem* ui() { return UI::system(); }
  // One frame with a press (or release) fed in before the frame's game code runs.
  void FrameWith(void (UISystem::*event)(Vector2), Vector2 at) {
    (ui()->*event)(at);
    Frames(1);
  }

  GameObject* canvasGo_ = nullptr;
  Canvas* canvas_ = nullptr;
};
