/*
 * Connects the game's start, completed and failed events to panels, ads, analytics and saved
 * progress, then moves on by reloading the active scene. Start subscribes to GameManager and picks
 * splash, menu or play from the static flags, which survive the reload; instance fields such as
 * _levelFailBtnClicked start afresh with the new component. The event handlers run short
 * coroutines that swap the gameplay panel for a result panel, and buttons such as Continue and
 * Skip end in Restart. Progress is stored before the reload, because the reload discards what the
 * scene's objects hold.
 */
#include "game/ui/UIManager.h"

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/addons/Debugger.h"
#include "game/addons/Prefs.h"
#include "game/addons/PrefsKeys.h"
#include "game/camera/CameraController.h"
#include "game/managers/GameManager.h"
#include "game/managers/LevelManager.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/review/GooglePlayReviewManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PulseButton.h"
#include "game/ui/panels/PanelManager.h"
#include "platform/store/PlayerPrefs.h"
#include "game/addons/SingleInstance.h"

using AddOns::Prefs;
using VantorelMonetization::AdsManagement::AdsManager;
using VantorelMonetization::EventsTracking::AdCallLocation;
using VantorelMonetization::EventsTracking::EventsTracker;
using VantorelMonetization::EventsTracking::TutorialStepType;
namespace Keys = AddOns::PrefsKeys;

// The strings are the names by which data reaches these members, so they must stay in step with
// it. "DelayedRestart" maps to a parameterless wrapper, which supplies restartDelay as the
// argument.
void UIManager::Reflect(Reflector<UIManager>& r) {
  r.Field("MainMenuPanel", &UIManager::MainMenuPanel)
      .Field("GamePlayPanel", &UIManager::GamePlayPanel)
      .Field("LevelCompletePanel", &UIManager::LevelCompletePanel)
      .Field("LevelFailPanel", &UIManager::LevelFailPanel)
      .Field("userReviewPanel", &UIManager::userReviewPanel)
      .Field("prisonLevelCompletePanel", &UIManager::prisonLevelCompletePanel)
      .Field("SplashScreenPanel", &UIManager::SplashScreenPanel)
      .Field("mainMenuCoinsTxt", &UIManager::mainMenuCoinsTxt)
      .Field("levelCompleteCoinsTxt", &UIManager::levelCompleteCoinsTxt)
      .Field("levelFailCoinsTxt", &UIManager::levelFailCoinsTxt)
      .Field("shopCoinTxt", &UIManager::shopCoinTxt)
      .Field("mainMenuCoinsRT", &UIManager::mainMenuCoinsRT)
      .Field("levelCompleteCoinsRT", &UIManager::levelCompleteCoinsRT)
      .Field("levelFailCoinsRT", &UIManager::levelFailCoinsRT)
      .Field("hintAnimController", &UIManager::hintAnimController)
      .Field("shopBtnAnimator", &UIManager::shopBtnAnimator)
      .Field("feedbackThanks", &UIManager::feedbackThanks)
      .Field("reviewStarHolder", &UIManager::reviewStarHolder)
      .Field("rateUsStarImages", &UIManager::rateUsStarImages)
      .Field("starFilledImage", &UIManager::starFilledImage)
      .Field("EmojiPrefab", &UIManager::EmojiPrefab)
      .Field("skinTarget", &UIManager::skinTarget)
      .Field("CompletePanelCharacter", &UIManager::CompletePanelCharacter)
      .Field("ShopPanelCharacter", &UIManager::ShopPanelCharacter)
      .Field("skinClaimBtn", &UIManager::skinClaimBtn)
      .Field("isCoinPoping", &UIManager::isCoinPoping)
      .Field("restartDelay", &UIManager::restartDelay)
      .Method("SplashScreenEnded", &UIManager::SplashScreenEnded)
      .Method("OnShopButtonClick", &UIManager::OnShopButtonClick)
      .Method("OnNoThanks", &UIManager::OnNoThanks)
      .Method("OnClick_RetryLevel", &UIManager::OnClick_RetryLevel)
      .Method("OnClick_Continue", &UIManager::OnClick_Continue)
      .Method("OnClick_SkipLevel", &UIManager::OnClick_SkipLevel)
      .Method("OnClick_HomeBtn", &UIManager::OnClick_HomeBtn)
      .Method("Restart", &UIManager::Restart)
      .Method("DelayedRestart", &UIManager::DelayedRestartDefault)
      .Method("OpenSettingsPanel", &UIManager::OpenSettingsPanel)
      .Method("CloseSettingsPanel", &UIManager::CloseSettingsPanel)
      .Method("ShowHintBtn", &UIManager::ShowHintBtn)
      .Method("ShowShopBtn", &UIManager::ShowShopBtn)
      .Method("OpenUserReviewPanel", &UIManager::OpenUserReviewPanel)
      .Method("UpdateCoinsAmountUI", &UIManager::UpdateCoinsAmountUI);
}
HW_REGISTER_COMPONENT(UIManager)

// ---- shared rules ----

bool UIManager::InterstitialDue() {
  // The comparison is strict: with adIntroduction 3, level 3 gives false and level 4 gives true.
  // With no LevelManager the start level counts as 0, so level 1 already qualifies.
  const int intro = LevelManager::Instance ? LevelManager::Instance->adIntroduction : 0;
  return intro < Prefs::UserLev();
}

void UIManager::RequestInterstitial(AdCallLocation location) {
  if (!InterstitialDue()) return;
  if (AdsManager* ads = AdsManager::Instance) ads->PlayInterstitialAd(location);
}

void UIManager::TrackTutorialStep(TutorialStepType step) {
  if (EventsTracker* tracker = EventsTracker::Instance)
    tracker->TrackTutorialStepStatus(Prefs::StageId(), step, Prefs::UserLev());
}

void UIManager::RecordLevelWon(bool prisonLevel, int level, int prisonLevelCount) {
  if (prisonLevel) {
    // Winning the prison level clears the pending flag and moves the index on, stopping at the
    // count: with three levels it goes 0, 1, 2, 3 and stays at 3.
    PlayerPrefs::SetInt(Keys::SpecialLevel, 0);
    const int p = PlayerPrefs::GetInt(Keys::PrisonLevelNo, 0);
    if (p < prisonLevelCount) PlayerPrefs::SetInt(Keys::PrisonLevelNo, p + 1);
  } else if (level % 5 == 0) {
    // Level 5 or 10 sets the flag; ordinary levels in between leave it as it was.
    PlayerPrefs::SetInt(Keys::SpecialLevel, 1);
  }
}

bool UIManager::IsReviewLevel(int level) { return level >= 7 && (level - 7) % 10 == 0; }

static bool IsPrisonLevel() { return LevelManager::Instance && LevelManager::Instance->isPrisonLevel; }
static int PrisonLevelCount() {
  return LevelManager::Instance ? static_cast<int>(LevelManager::Instance->prisonLevel.size()) : 0;
}

void UIManager::Open(PanelManager* panel) {
  if (panel) panel->OpenPanel();
}
void UIManager::Close(PanelManager* panel) {
  if (panel) panel->ClosePanel();
}

// ---- lifetime ----

void UIManager::Awake() {
  Instance = this;
  // The shipped game keeps the engine's log quiet; --debug-log keeps it for the developer.
  if (!AddOns::Debugger::Enabled()) Debug::logEnabled = false;
  if (SplashScreenPanel) SplashScreenPanel->SetActive(true);
}

void UIManager::Start() {
  // Done before the branches below, so that the handlers are in place when StartGame is called.
  Subscribe();
  UpdateCoinsAmountUI();
  if (!SplashShown) {
    // First start of the run: the splash stays up and SplashScreenEnded takes over, with CanShowMM
    // telling it to open the menu.
    SplashShown = true;
    DisplayingSplashScreen = true;
    CanShowMM = true;
  } else if (CanShowMM) {
    OpenMainMenuAfterLoad();
  } else {
    // An ordinary reload, as after Retry or Continue, goes straight into the level.
    if (SplashScreenPanel) SplashScreenPanel->SetActive(false);
    if (GameManager* game = GameManager::Instance) game->StartGame();
  }
  CheckReviewPanelOpening();
}

void UIManager::OpenMainMenuAfterLoad() {
  if (SplashScreenPanel) SplashScreenPanel->SetActive(false);
  Open(MainMenuPanel);
  Invoke(&UIManager::ShowShopBtn, 0.3f);
  DisplayingSplashScreen = false;
  // Used up here, so that the next reload starts a level unless OnClick_HomeBtn sets it again.
  CanShowMM = false;
}

void UIManager::Subscribe() {
  GameManager* game = GameManager::Instance;
  // A second call would add the handlers twice, so a remembered publisher ends it here.
  if (!game || _subscribedTo) return;
  game->OnGameStart.Add(this, &UIManager::OnLevelStarted);
  game->OnLevelCompleted.Add(this, &UIManager::OnLevelCompleted);
  game->OnLevelFailed.Add(this, &UIManager::OnLevelFailed);
  _subscribedTo = game;
}

void UIManager::Unsubscribe() {
  // Removes from the remembered publisher, not from GameManager::Instance, which may be a
  // different object by now. Clearing the field lets OnDisable and OnDestroy both call this: the
  // second call finds null and removes nothing.
  auto* game = dynamic_cast<GameManager*>(_subscribedTo.get());
  if (game) {
    game->OnGameStart.Remove(this, &UIManager::OnLevelStarted);
    game->OnLevelCompleted.Remove(this, &UIManager::OnLevelCompleted);
    game->OnLevelFailed.Remove(this, &UIManager::OnLevelFailed);
  }
  _subscribedTo = nullptr;
}

void UIManager::OnDisable() { Unsubscribe(); }
void UIManager::OnDestroy() {
  Unsubscribe();
  AddOns::ReleaseInstance(Instance, this);
}

// ---- splash and menu ----

void UIManager::SplashScreenEnded() {
  UpdateCoinsAmountUI();
  if (CanShowMM) {
    Open(MainMenuPanel);
    Invoke(&UIManager::ShowShopBtn, 0.25f);
  }
  if (SplashScreenPanel) SplashScreenPanel->SetActive(false);
  DisplayingSplashScreen = false;
  CanShowMM = false;
}

void UIManager::OnLevelStarted() {
  Close(MainMenuPanel);
  Open(GamePlayPanel);
  const int level = Prefs::UserLev();
  if (level == 1)
    if (EventsTracker* tracker = EventsTracker::Instance) tracker->TrackEvent("tutorialStarted");
  if (level >= 1 && level <= 3) TrackTutorialStep(TutorialStepType::LevelStart);
  Invoke(&UIManager::ShowHintBtn, 0.25f);
}

void UIManager::ShowHintBtn() {
  if (Animator* a = hintAnimController) a->Play("ShowHint");
}

void UIManager::ShowShopBtn() {
  if (Animator* a = shopBtnAnimator) a->Play("ShowHint");
}

void UIManager::OnShopButtonClick() {
  // The shop panel itself opens through its button's panel wiring (ShopManager's screen).
  if (CompletePanelCharacter) CompletePanelCharacter->SetActive(false);
  if (ShopPanelCharacter) ShopPanelCharacter->SetActive(true);
}

void UIManager::OpenSettingsPanel() {
  if (EventsTracker* tracker = EventsTracker::Instance) tracker->TrackSettingChanges(Prefs::StageId());
}

void UIManager::CloseSettingsPanel() {
  if (EventsTracker* tracker = EventsTracker::Instance) tracker->TrackSettingChanges(Prefs::StageId());
}

// ---- end of level ----

void UIManager::OnLevelCompleted() {
  UpdateCoinsAmountUI();
  const int level = Prefs::UserLev();
  if (IsPrisonLevel()) {
    if (ShopPanelCharacter) ShopPanelCharacter->SetActive(false);
    if (CompletePanelCharacter) {
      CompletePanelCharacter->SetActive(true);
      if (auto* animator = CompletePanelCharacter->GetComponent<Animator>()) animator->SetTrigger("Complete");
    }
    // Saved before the coroutine starts, so that the progress does not depend on the panel
    // sequence running to its end.
    RecordLevelWon(true, level, PrisonLevelCount());
    StartCoroutine(PrisonLevelCompleteRoutine());
    return;
  }
  // TutorialManager's hide calls return early at level 3, so its hands can still be up; they go
  // here together with their holder.
  if (level == 3)
    if (GameObject* hand = GameObject::FindWithTag("Tutorials")) Destroy(hand);
  RecordLevelWon(false, level, PrisonLevelCount());
  StartCoroutine(LevelCompleteRoutine());
}

// Counted from the win, confetti comes at 0.2 s, the panel swap at 0.4 s and the MREC ad at 2.1 s.
IEnumerator UIManager::LevelCompleteRoutine() {
  if (EmojiPrefab) Instantiate(EmojiPrefab.get());
  co_await WaitForSeconds(0.2f);
  if (CameraController* cam = CameraController::Instance) cam->PlayConfetti();
  co_await WaitForSeconds(0.2f);
  Close(GamePlayPanel);
  Open(LevelCompletePanel);
  co_await WaitForSeconds(1.7f);
  if (AdsManager* ads = AdsManager::Instance) ads->ShowMrec(AdCallLocation::LevelEnd);
}

// Keeps the same timing up to the panel swap, but ends with the claim button's pulse and asks for
// no ad.
IEnumerator UIManager::PrisonLevelCompleteRoutine() {
  if (EmojiPrefab) Instantiate(EmojiPrefab.get());
  co_await WaitForSeconds(0.2f);
  if (CameraController* cam = CameraController::Instance) cam->PlayConfetti();
  co_await WaitForSeconds(0.2f);
  Close(GamePlayPanel);
  Open(prisonLevelCompletePanel);
  ClaimBtnAnim();
}

void UIManager::ClaimBtnAnim() {
  if (skinClaimBtn) PulseButton::AfterPopIn(skinClaimBtn->transform());
}

void UIManager::OnLevelFailed() { StartCoroutine(LevelFailRoutine()); }

// The fail panel replaces gameplay after 2 s, and the ad follows at 4 s.
IEnumerator UIManager::LevelFailRoutine() {
  co_await WaitForSeconds(2);
  Close(GamePlayPanel);
  Open(LevelFailPanel);
  co_await WaitForSeconds(2);
  if (AdsManager* ads = AdsManager::Instance) ads->ShowMrec(AdCallLocation::LevelEnd);
}

// ---- fail panel ----

void UIManager::OnClick_RetryLevel() {
  if (EventsTracker* tracker = EventsTracker::Instance)
    tracker->TrackLevelProgressionStatus(LevelProgStatusType::Failed, Prefs::StageId(), "none", "none", "main");
  RequestInterstitial(AdCallLocation::Retry);
  Restart();
}

void UIManager::OnClick_Continue() {
  // The latch is shared with the skip path, so that LevelEnded runs once however often these two
  // buttons are pressed. Nothing resets it; the reloaded scene brings a new component.
  if (_levelFailBtnClicked) return;
  _levelFailBtnClicked = true;
  RequestInterstitial(AdCallLocation::LevelEnd);
  const int level = Prefs::UserLev();
  if (level >= 1 && level <= 3) TrackTutorialStep(TutorialStepType::AdInterstitialShown);
  if (GameManager* game = GameManager::Instance) game->LevelEnded(false);
  Restart();
}

void UIManager::OnClick_SkipLevel() {
  if (_levelFailBtnClicked) return;
  AdsManager* ads = AdsManager::Instance;
  if (!ads) return;
  // The video answers later, possibly after a reload, so the callback holds a Ref and tests it
  // before use.
  Ref<UIManager> self = this;
  ads->PlayRewardedAd(AdCallLocation::LevelEnd, [self](bool earned) {
    if (self) self->SkipLevelOutcome(earned);
  });
}

void UIManager::SkipLevelOutcome(bool earned) {
  // The latch is checked again, since Continue may have been pressed while the video ran. An
  // unearned reward leaves it unset, and the buttons stay usable.
  if (!earned || _levelFailBtnClicked) return;
  _levelFailBtnClicked = true;
  // A skipped level is recorded like a won one, so skipping level 5 also sets the prison flag.
  RecordLevelWon(IsPrisonLevel(), Prefs::UserLev(), PrisonLevelCount());
  if (GameManager* game = GameManager::Instance) game->LevelEnded(true);
  Restart();
}

void UIManager::OnClick_HomeBtn() {
  // Set before Restart, since the next scene's Start reads it to choose the menu.
  CanShowMM = true;
  RequestInterstitial(AdCallLocation::Home);
  Restart();
}

void UIManager::Restart() {
  // Takes down the ad that the end-of-level routines put up, before the scene changes.
  if (AdsManager* ads = AdsManager::Instance) ads->HideMrec();
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void UIManager::DelayedRestart(float delay) { Invoke(&UIManager::Restart, delay); }

void UIManager::OnNoThanks() { SceneManager::LoadScene(SceneManager::GetActiveScene().name); }

// ---- coins ----

void UIManager::UpdateCoinsAmountUI() {
  const std::string coins = std::to_string(Prefs::UserCash());
  for (Text* t : {mainMenuCoinsTxt.get(), shopCoinTxt.get(), levelCompleteCoinsTxt.get(), levelFailCoinsTxt.get()})
    if (t) t->text = coins;
}

void UIManager::UpdateCoinsAmount(int amount) {
  if (SoundManager* sound = SoundManager::Instance) sound->PlayCashSound();
  // The amount is a signed change: a balance of 250 becomes 350 with 100, and 150 with -100. The
  // counters below read the balance back from Prefs, so they show what was stored.
  const int balance = Prefs::UserCash() + amount;
  Prefs::SetUserCash(balance);
  const std::string coins = std::to_string(Prefs::UserCash());
  for (Text* t : {mainMenuCoinsTxt.get(), levelCompleteCoinsTxt.get(), levelFailCoinsTxt.get()})
    if (t) t->text = coins;
  if (isCoinPoping) return;
  PopCoinIcon(mainMenuCoinsRT);
  PopCoinIcon(levelCompleteCoinsRT);
  PopCoinIcon(levelFailCoinsRT);
}

void UIManager::PopCoinIcon(RectTransform* icon) {
  if (!icon) return;
  Ref<UIManager> self = this;
  Ref<Transform> t = icon->transform();
  // One loop ends at 1.1 rather than returning, so the callback sets the scale back to one. Both
  // references are tested there, because the icon or this component may be gone by then.
  DOScale(icon->transform(), Vector3::one * 1.1f, 0.05f).SetEase(Ease::Linear).SetLoops(1).OnComplete([self, t] {
    if (t) t->SetLocalScale(Vector3::one);
    if (self) self->isCoinPoping = false;
  });
}

// ---- rate us ----

void UIManager::CheckReviewPanelOpening() {
  if (Prefs::UserReviewed()) return;
  if (IsReviewLevel(Prefs::UserLev())) OpenUserReviewPanel();
}

void UIManager::OpenUserReviewPanel() {
  if (Prefs::UserReviewed()) return;
  if (feedbackThanks) feedbackThanks->SetActive(false);
  if (reviewStarHolder) reviewStarHolder->SetActive(true);
  Open(userReviewPanel);
}

void UIManager::RateUs(int starCount) {
  if (Prefs::UserReviewed()) return;
  // Saved at the first press, so that later presses during the one-second wait return above and
  // the panel does not ask again.
  Prefs::SetUserReviewed(true);
  // A rating of 3 fills indices 0 to 2; the size check covers a row with fewer images than stars.
  for (int i = 0; i < starCount && i < static_cast<int>(rateUsStarImages.size()); ++i)
    if (Image* star = rateUsStarImages[i]) star->sprite = starFilledImage;
  StartCoroutine(ReviewRoutine(starCount));
}

IEnumerator UIManager::ReviewRoutine(int starCount) {
  co_await WaitForSeconds(1);
  // Four or five stars go to the review component, which runs its own coroutine, and close the
  // panel; lower ratings keep it open with the thanks in place of the stars.
  if (starCount >= 4) {
    if (auto* review = GetComponent<GooglePlayReviewManager>()) review->StartCoroutine(review->StartTheReview());
    Close(userReviewPanel);
  } else {
    if (feedbackThanks) feedbackThanks->SetActive(true);
    if (reviewStarHolder) reviewStarHolder->SetActive(false);
  }
}
