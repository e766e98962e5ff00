/*
 * Moves the item grid between pages and keeps the titles in step. Update turns a press and release
 * into a swipe, which ends in Next or Previous like the page buttons. Those change the page number
 * and the target position together, then MovePage starts the tween and a delayed SettleTitles,
 * which goes by where the grid has really come to rest.
 */
#include "game/shop/SwipeController.h"

#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/addons/PrefsKeys.h"
#include "platform/store/PlayerPrefs.h"

void SwipeController::Reflect(Reflector<SwipeController>& r) {
  r.Field("maxPage", &SwipeController::maxPage)
      .Field("pageStep", &SwipeController::pageStep)
      .Field("levelPageRect", &SwipeController::levelPageRect)
      .Field("tweenTime", &SwipeController::tweenTime)
      .Field("cashSprite", &SwipeController::cashSprite)
      .Field("rescueSprite", &SwipeController::rescueSprite)
      .Field("pageIndicator", &SwipeController::pageIndicator)
      .Field("whiteSprite", &SwipeController::whiteSprite)
      .Field("blueSprite", &SwipeController::blueSprite)
      .Field("randomUnlockButton", &SwipeController::randomUnlockButton)
      .Field("skinPopUpPanel", &SwipeController::skinPopUpPanel)
      .Field("ropePopUpPanel", &SwipeController::ropePopUpPanel)
      .Field("swipeThreshold", &SwipeController::swipeThreshold)
      .Method("Next", &SwipeController::Next)
      .Method("Previous", &SwipeController::Previous);
}
HW_REGISTER_COMPONENT(SwipeController)

void SwipeController::Awake() {
  currenPage = 1;
  if (!levelPageRect) return;
  (void)levelPageRect->anchoredPosition();  // settles the data's anchored placement into the local position
  // The resting place of page one; later targets are counted from here in whole steps.
  targetPos = levelPageRect->transform()->localPosition();
}

bool SwipeController::PopUpShown() const {
  return (skinPopUpPanel && skinPopUpPanel->activeSelf()) || (ropePopUpPanel && ropePopUpPanel->activeSelf());
}

void SwipeController::Update() {
  // The raw first pointer: every swipe here starts on the shop's own UI, which hides the presses
  // it takes from the game's touches.
  const PointerState* finger = Input::pointer(0);
  if (!finger) return;
  if (finger->pressed) {
    // A press under a pop-up (its close button, say) must not end in a swipe once it has closed.
    swiping_ = !PopUpShown();
    fingerDownPosition = finger->position;
  }
  if (finger->released) {
    // Cleared before the checks, so a dropped swipe leaves nothing behind for the next release. A
    // pop-up that opened between press and release also cancels it.
    const bool swiping = swiping_;
    swiping_ = false;
    if (!swiping || PopUpShown()) return;
    fingerUpPosition = finger->position;
    Swiped(fingerDownPosition, fingerUpPosition);
  }
}

void SwipeController::Swiped(Vector2 from, Vector2 to) {
  // Only the horizontal travel counts. With a threshold of 20, going from x 300 to 250 gives -50
  // and shows the next page; exactly 20 either way does nothing.
  const float dx = to.x - from.x;
  if (dx > swipeThreshold)
    Previous();
  else if (dx < -swipeThreshold)
    Next();
}

void SwipeController::Next() {
  if (currenPage >= maxPage) return;
  ++currenPage;
  // Steps from the last target, not from the grid's current place, so a tap in mid-tween still
  // aims at a whole page.
  targetPos = targetPos + pageStep;
  MovePage();
}

void SwipeController::Previous() {
  if (currenPage <= 1) return;
  --currenPage;
  targetPos = targetPos - pageStep;
  MovePage();
}

void SwipeController::MovePage() {
  if (levelPageRect) DOLocalMove(levelPageRect->transform(), targetPos, tweenTime);
  // Drops the wait of an earlier move, so quick taps update the titles once, after the last one.
  if (settle_) StopCoroutine(settle_);
  settle_ = StartCoroutine(SettleTitles());
}

// If the grid is still moving when the wait ends, neither page matches and the titles keep their
// old state. That is why tweenTime must stay below kSettleDelay.
IEnumerator SwipeController::SettleTitles() {
  co_await WaitForSeconds(kSettleDelay);
  if (!levelPageRect) co_return;
  const float x = levelPageRect->anchoredPosition().x;
  auto indicator = [this](size_t i, Sprite* sprite) {
    if (i < pageIndicator.size() && pageIndicator[i] && sprite) pageIndicator[i]->sprite = sprite;
  };
  // A tween lands on its end value; the margin only absorbs float noise of the layout.
  if (std::fabs(x) < 0.01f) {
    if (cashSprite) cashSprite->SetActive(true);
    if (rescueSprite) rescueSprite->SetActive(false);
    // On page one the random button stays hidden once the stored SkinsUnlocked value is 1.
    if (randomUnlockButton)
      randomUnlockButton->SetActive(PlayerPrefs::GetInt(AddOns::PrefsKeys::SkinsUnlocked, 0) != 1);
    // The page shown gets whiteSprite and the other page blueSprite.
    indicator(0, whiteSprite);
    indicator(1, blueSprite);
  } else if (std::fabs(x - kSecondPageX) < 0.01f) {
    if (rescueSprite) rescueSprite->SetActive(true);
    if (cashSprite) cashSprite->SetActive(false);
    if (randomUnlockButton) randomUnlockButton->SetActive(false);
    indicator(0, blueSprite);
    indicator(1, whiteSprite);
  }
}
