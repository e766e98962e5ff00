#pragma once
// Pages the shop's item grid: page buttons, horizontal swipes, and the random rope unlock. After
// each move the page title, the random button and the two-dot indicator follow the page shown.
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;
class Image;
class RectTransform;
class Sprite;

class SwipeController : public Component {
 public:
  static constexpr float kSecondPageX = -1200.0f;  // anchored x of the container on page two
  static constexpr float kSettleDelay = 0.35f;     // the titles update this long after a move

  int maxPage = 2;
  Vector3 pageStep{-1200, 0, 0};
  Ref<RectTransform> levelPageRect;
  float tweenTime = 0.3f;  // must end within kSettleDelay
  Ref<GameObject> cashSprite;
  Ref<GameObject> rescueSprite;
  std::vector<Ref<Image>> pageIndicator;
  Sprite* whiteSprite = nullptr;
  Sprite* blueSprite = nullptr;
  Ref<GameObject> randomUnlockButton;
  Ref<GameObject> skinPopUpPanel;
  Ref<GameObject> ropePopUpPanel;
  float swipeThreshold = 20.0f;  // pixels

  int currenPage = 1;
  Vector3 targetPos;
  Vector2 fingerDownPosition;
  Vector2 fingerUpPosition;

  static void Reflect(Reflector<SwipeController>& r);
  void Awake() override;
  void Update() override;

  void Next();
  void Previous();
  void MovePage();
  // A finished horizontal swipe: right shows the previous page, left the next.
  void Swiped(Vector2 from, Vector2 to);
  bool PopUpShown() const;

 private:
  IEnumerator SettleTitles();
  Coroutine settle_;
  bool swiping_ = false;  // the finger went down here with no pop-up shown
};
