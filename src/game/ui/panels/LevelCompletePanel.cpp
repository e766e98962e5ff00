/*
 * Update sweeps the pointer and writes multiplier times basic reward into the claim label, and a
 * successful claim pays the number on that label. Claim waits for the ad's answer in
 * RewardOutcome, while continue pays at once. Both routes share isClicked, so whichever settles
 * first blocks the other, and both finish with GameManager::LevelEnded(true).
 */
#include "game/ui/panels/LevelCompletePanel.h"

#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/addons/Debugger.h"
#include "game/addons/Prefs.h"
#include "game/currency/CurrencyCollector.h"
#include "game/managers/GameManager.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/ui/PulseButton.h"
#include "game/ui/UIManager.h"

using AddOns::Prefs;
using VantorelMonetization::AdsManagement::AdsManager;
using VantorelMonetization::EventsTracking::AdCallLocation;
using VantorelMonetization::EventsTracking::EventsTracker;
using VantorelMonetization::EventsTracking::GameEarningSource;
using VantorelMonetization::EventsTracking::GameItemPurchaseSources;
using VantorelMonetization::EventsTracking::PurchasableGameItemType;
using VantorelMonetization::EventsTracking::TutorialStepType;

void LevelCompletePanel::Reflect(Reflector<LevelCompletePanel>& r) {
  r.Field("pointerRT", &LevelCompletePanel::pointerRT)
      .Field("movementRange", &LevelCompletePanel::movementRange)
      .Field("movementSpeed", &LevelCompletePanel::movementSpeed)
      .Field("claimBtn", &LevelCompletePanel::claimBtn)
      .Field("continueBtn", &LevelCompletePanel::continueBtn)
      .Field("basicReward", &LevelCompletePanel::basicReward)
      .Field("basicRewardAmountTxt", &LevelCompletePanel::basicRewardAmountTxt)
      .Field("claimAmountTxt", &LevelCompletePanel::claimAmountTxt)
      .Field("currencyCollector", &LevelCompletePanel::currencyCollector)
      .Method("OnClick_ClaimReward", &LevelCompletePanel::OnClick_ClaimReward)
      .Method("OnClick_Continue", &LevelCompletePanel::OnClick_Continue);
}
HW_REGISTER_COMPONENT(LevelCompletePanel)

int LevelCompletePanel::MultiplierAt(float x) {
  // The zones mirror around the centre: -100 gives 8 just as 100 does, and 400 gives 3.
  const float a = std::fabs(x);
  if (a < 68) return 10;
  if (a > 68 && a < 220) return 8;
  if (a > 220 && a < 350) return 6;
  return 3;
}

void LevelCompletePanel::OnEnable() {
  if (basicRewardAmountTxt) basicRewardAmountTxt->text = std::to_string(basicReward);
  // The sweep restarts from the centre but keeps the direction it last had.
  _currentMovement = 0;
  _canMove = true;
}

void LevelCompletePanel::Start() {
  if (!claimBtn) return;
  PulseButton::AfterPopIn(claimBtn->transform(), [] {
    // The tutorial step is reported from the callback given to AfterPopIn, and for levels 1 to 3
    // only.
    const int level = Prefs::UserLev();
    if (level >= 1 && level <= 3) UIManager::TrackTutorialStep(TutorialStepType::LevelCompletePanelShown);
  });
}

void LevelCompletePanel::Update() {
  if (!_canMove) return;
  // Reads the pointer before this frame's move, so the label matches the position last set. At x =
  // 100 with a reward of 20 it shows 8 * 20 = 160.
  if (claimAmountTxt && pointerRT)
    claimAmountTxt->text = std::to_string(MultiplierAt(pointerRT->anchoredPosition().x) * basicReward);
  _currentMovement += movementSpeed * Time::deltaTime * static_cast<float>(_movementDirection);
  // An overshoot is pulled back to the end before turning: with range 450, 450.8 becomes 450 and
  // the next step goes inwards.
  if (std::fabs(_currentMovement) > movementRange) {
    _currentMovement = movementRange * static_cast<float>(_movementDirection);
    _movementDirection = -_movementDirection;
  }
  if (pointerRT) pointerRT->SetAnchoredPosition(Vector2(_currentMovement, pointerRT->anchoredPosition().y));
}

void LevelCompletePanel::OnClick_ClaimReward() {
  // isClicked is only tested here and set in RewardOutcome, so a claim without a reward leaves
  // both buttons usable.
  if (isClicked) return;
  AdsManager* ads = AdsManager::Instance;
  if (!ads) {
    RewardOutcome(false);
    return;
  }
  // The answer can arrive after this call has returned, so the callback holds a Ref and tests it
  // before use.
  Ref<LevelCompletePanel> self = this;
  ads->PlayRewardedAd(AdCallLocation::LevelEnd, [self](bool earned) {
    if (self) self->RewardOutcome(earned);
  });
}

void LevelCompletePanel::RewardOutcome(bool earned) {
  if (!earned) {
    AddOns::Debugger::LogInfo("reward not available");
    return;
  }
  if (isClicked) return;  // continue was taken while the video played
  if (claimBtn) {
    // Stop the running tweens before resetting the scale, or a tween could overwrite it and leave
    // the button at an in-between size.
    DOKill(claimBtn->transform());
    claimBtn->transform()->SetLocalScale(Vector3::one);
  }
  isClicked = true;
  _canMove = false;
  int amount = 0;
  if (claimAmountTxt) {
    // std::stoi throws when the label has no leading number or one too large for int. Either case
    // becomes 0 and takes the fallback below.
    try {
      amount = std::stoi(claimAmountTxt->text);
    } catch (const std::exception&) {
      amount = 0;
    }
  }
  // Without a usable label the amount comes from the sweep itself: at -250 with a reward of 20 it
  // is 6 * 20 = 120.
  if (amount <= 0) amount = MultiplierAt(_currentMovement) * basicReward;
  if (currencyCollector) currencyCollector->Collect(amount);
  if (claimBtn) claimBtn->interactable = false;
  const int level = Prefs::UserLev();
  if (EventsTracker* tracker = EventsTracker::Instance) {
    tracker->TrackEarningTransaction(GameItemPurchaseSources::RewardedAd, amount, amount + Prefs::UserCash(),
                                     GameEarningSource::CashMultiplier, Prefs::StageId());
    tracker->TrackGameItemPurchased(Prefs::StageId(), PurchasableGameItemType::CashMultiplier, "", 0, 0,
                                    GameItemPurchaseSources::RewardedAd);
  }
  if (level >= 1 && level <= 3) {
    UIManager::TrackTutorialStep(TutorialStepType::AdRewardedShownMultiplier);
    UIManager::TrackTutorialStep(TutorialStepType::LevelCompletePanelClosed);
  }
  if (GameManager* game = GameManager::Instance) game->LevelEnded(true);
}

void LevelCompletePanel::OnClick_Continue() {
  if (isClicked) return;
  // Set before anything else, so a video reward that arrives later is dropped by RewardOutcome
  // instead of paying a second time.
  isClicked = true;
  if (currencyCollector) currencyCollector->Collect(basicReward);
  if (continueBtn) continueBtn->interactable = false;
  // Only this route requests an interstitial; a claim has already gone through a rewarded ad.
  OnLevelCompleted();
  if (GameManager* game = GameManager::Instance) game->LevelEnded(true);
}

void LevelCompletePanel::OnLevelCompleted() {
  UIManager::RequestInterstitial(AdCallLocation::LevelEnd);
  const int level = Prefs::UserLev();
  if (level >= 1 && level <= 3) {
    UIManager::TrackTutorialStep(TutorialStepType::AdInterstitialShown);
    UIManager::TrackTutorialStep(TutorialStepType::LevelCompletePanelClosed);
  }
}
