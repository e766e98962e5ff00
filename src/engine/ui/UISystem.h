#pragma once
// Pointer presses meet the UI before the game sees them. At the start of every frame (after
// input sampling) the primary pointer (Input pointer 0) is hit-tested against the graphics of
// the active canvases: topmost canvas first, later siblings above earlier ones; inactive
// objects, disabled graphics and graphics with raycastTarget off are skipped. A press that
// lands on the UI is consumed: Input hides it from the game's queries until its release
// (Input::Swallow), and UI::PointerConsumed() is true through the frame of the release.
// Releases over the pressed object click it. The system also ticks button transitions and
// colour fades (real time) and lays the canvases out before drawing.
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerEvents.h"

class Graphic;

class UISystem final : public EngineSystem {
 public:
  int order() const override { return 100; }  // after input, before the renderer
  void OnFrameStart() override;
  void OnPostUpdate() override;
  void OnRender() override;
  void OnSceneUnload() override;

  // Pointer events in screen pixels. OnFrameStart feeds them from Input; tests may call them.
  void PointerDown(Vector2 screenPoint);
  void PointerMove(Vector2 screenPoint);
  void PointerUp(Vector2 screenPoint);
  // The pointer went away without a release (a cancelled touch): no click.
  void PointerCancel();

  // Raycast targets under the point, topmost first.
  static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);

  bool pointerOverUI() const { return overUI_; }
  bool pointerConsumed() const { return consumed_; }
  bool pointerHeld() const { return held_; }
  GameObject* selectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }
  // The object of the topmost graphic under the pointer (only while held, unless hover
  // tracking is on).
  GameObject* hoveredGameObject() const { return hovered_.get(); }
  GameObject* pressedGameObject() const { return press_.get(); }

  // Mouse-style hover (buttons highlight under a pointer that is not pressed). Off for touch.
  static inline bool trackHover = false;

 private:
  void UpdateHover(Vector2 screenPoint);
  void Release(Vector2 screenPoint, bool mayClick);
  void PollInput();

  Ref<GameObject> press_;
  Ref<GameObject> pressHit_;
  Ref<GameObject> hovered_;
  Ref<GameObject> selected_;
  Vector2 pressPosition_;
  Vector2 position_;
  bool held_ = false;
  bool overUI_ = false;
  bool consumed_ = false;
  bool releasedThisFrame_ = false;  // a release not yet seen by a frame's game code
  bool releaseSeen_ = false;
  bool polledDown_ = false;
};

// What game code asks before acting on the pointer.
struct UI {
  static bool PointerOverUI();
  static bool PointerConsumed();
  static UISystem* system();
};
