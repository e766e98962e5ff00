/*
 * Collects the cut points of a level and plants an animated hand on each, either on request
 * through ShowToturial or once a rewarded video has been earned. SetupTutorial fills
 * tutorialPoints and ShowHands starts one coroutine per point; the two may come in either order,
 * because handsShown_ remembers a request made while the list was still empty. Taking the hands
 * down deactivates the points and, after a delay, destroys this object too.
 */
#include "game/tutorial/TutorialManager.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "game/addons/Debugger.h"
#include "game/addons/Prefs.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/tutorial/Tutorial.h"
#include "game/addons/SingleInstance.h"

using AddOns::Prefs;
using VantorelMonetization::AdsManagement::AdsManager;
using VantorelMonetization::EventsTracking::AdCallLocation;

void TutorialManager::Reflect(Reflector<TutorialManager>& r) {
  r.Field("hintBtnToturialObject", &TutorialManager::hintBtnToturialObject)
      .Field("hintBtn", &TutorialManager::hintBtn)
      .Field("tutorialPrefab", &TutorialManager::tutorialPrefab)
      .Field("adIcon", &TutorialManager::adIcon)
      .Method("OnClick_Hint", &TutorialManager::OnClick_Hint)
      .Method("ShowToturial", &TutorialManager::ShowToturial);
}
HW_REGISTER_COMPONENT(TutorialManager)

void TutorialManager::Awake() { Instance = this; }

void TutorialManager::OnDestroy() { AddOns::ReleaseInstance(Instance, this); }

void TutorialManager::Start() {
  const int level = Prefs::UserLev();
  if ((level == 1 || level == 2) && hintBtn) hintBtn->SetActive(false);
  if (level == 3 && adIcon) adIcon->SetActive(false);  // the level-3 hint is free
}

void TutorialManager::SetupTutorial() {
  tutorialPoints.clear();
  GameObject* holder = GameObject::FindWithTag("Tutorials");
  if (!holder) return;
  Transform* t = holder->transform();
  for (int i = 0; i < t->childCount(); ++i) tutorialPoints.emplace_back(t->GetChild(i));
  // Play can start in the same first frame, before the level is in: the hands follow the points.
  if (handsShown_) ShowHands();
}

void TutorialManager::ShowToturial() {
  hintAvailable = true;
  HideHintButton();
  ShowHands();
}

void TutorialManager::ShowHands() {
  handsShown_ = true;
  // A single point gets an empty text, for which Tutorial hides its label; three points are
  // numbered 1, 2 and 3.
  const bool numbered = tutorialPoints.size() > 1;
  for (size_t i = 0; i < tutorialPoints.size(); ++i)
    StartCoroutine(ShowHand(static_cast<int>(i), numbered));
}

IEnumerator TutorialManager::ShowHand(int index, bool showNumber) {
  co_await NextFrame();
  // The list may have been refilled during the one-frame wait, so the index is checked again.
  if (index >= static_cast<int>(tutorialPoints.size()) || !tutorialPrefab) co_return;
  Transform* point = tutorialPoints[index];
  if (!point) co_return;
  const int number = index + 1;
  point->gameObject()->SetActive(true);
  // Parented to the point, so that deactivating the point in RemoveHands hides the hand as well.
  GameObject* hand = Instantiate(tutorialPrefab.get(), point->position(), Quaternion::identity, point);
  hand->transform()->SetLocalEulerAngles(Vector3::zero);
  if (auto* tutorial = hand->GetComponent<Tutorial>()) tutorial->StartTutorial(showNumber ? std::to_string(number) : "");
}

IEnumerator TutorialManager::ShowHintBtnToturial() {
  co_await WaitForSeconds(kPointerDelay);
  if (hintBtnToturialObject) hintBtnToturialObject->SetActive(true);
}

void TutorialManager::OnClick_Hint() {
  if (Prefs::UserLev() == 3) {
    AddOns::Debugger::LogInfo("called");
    if (hintBtnToturialObject) hintBtnToturialObject->SetActive(false);
    ShowToturial();
    return;
  }
  AdsManager* ads = AdsManager::Instance;
  if (!ads) {
    HintVideoOutcome(false);
    return;
  }
  // The answer can come after this component is gone, hence a Ref that is tested instead of a bare
  // this.
  Ref<TutorialManager> self = this;
  ads->PlayRewardedAd(AdCallLocation::PowerUpPurchase, [self](bool earned) {
    if (self) self->HintVideoOutcome(earned);
  });
}

void TutorialManager::HintVideoOutcome(bool earned) {
  if (!earned) {
    AddOns::Debugger::LogInfo("reward not available");
    return;
  }
  hintAvailable = true;
  // ShowToturial leaves this flag alone; HideHint needs it to tell hands earned by a video from
  // those given freely.
  videoWatched = true;
  HideHintButton();
  ShowHands();
}

void TutorialManager::HideHintButton() {
  if (!hintBtn) return;
  // The animation gets kHintButtonGone seconds to play before the button is destroyed.
  if (auto* animator = hintBtn->GetComponent<Animator>()) animator->Play("HideHint");
  Destroy(hintBtn.get(), kHintButtonGone);
}

void TutorialManager::RemoveHands() {
  hintAvailable = false;
  for (auto& point : tutorialPoints)
    if (point) point->gameObject()->SetActive(false);
  Destroy(gameObject(), kSelfDestroyDelay);
}

void TutorialManager::HideHint() {
  // RemoveHands clears hintAvailable, so a repeated call during the delay before destruction stops
  // here.
  if (Prefs::UserLev() == 3 || !videoWatched || !hintAvailable) return;
  RemoveHands();
}

void TutorialManager::HideToturial() {
  if (Prefs::UserLev() == 3) return;
  RemoveHands();
}
