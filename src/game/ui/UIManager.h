#pragma once
// The screen conductor of the game scene: answers the play flow with panels (main menu,
// gameplay overlay, level complete, prison complete, level failed, rate us), keeps the coin
// counters, handles the fail panel's buttons and reloads the scene to move on. Its static flags
// outlive scene reloads and decide between splash, main menu and straight play at each load.
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "game/monetization/events/EventsTrackingTypes.h"

class Animator;
class Image;
class PanelManager;
class RectTransform;
class Sprite;
class Text;

class UIManager : public Component {
 public:
  static inline Ref<UIManager> Instance;
  // The splash screen has been started once in this run.
  static inline bool SplashShown = false;
  // The splash screen is showing now; effects stay silent meanwhile.
  static inline bool DisplayingSplashScreen = false;
  // The next scene start (or the end of the splash) opens the main menu instead of a level.
  static inline bool CanShowMM = false;

  Ref<PanelManager> MainMenuPanel;
  Ref<PanelManager> GamePlayPanel;
  Ref<PanelManager> LevelCompletePanel;
  Ref<PanelManager> LevelFailPanel;
  Ref<PanelManager> userReviewPanel;
  Ref<PanelManager> prisonLevelCompletePanel;
  Ref<GameObject> SplashScreenPanel;

  Ref<Text> mainMenuCoinsTxt;
  Ref<Text> levelCompleteCoinsTxt;
  Ref<Text> levelFailCoinsTxt;
  Ref<Text> shopCoinTxt;
  Ref<RectTransform> mainMenuCoinsRT;
  Ref<RectTransform> levelCompleteCoinsRT;
  Ref<RectTransform> levelFailCoinsRT;

  Ref<Animator> hintAnimController;
  Ref<Animator> shopBtnAnimator;

  Ref<GameObject> feedbackThanks;
  Ref<GameObject> reviewStarHolder;
  std::vector<Ref<Image>> rateUsStarImages;
  Sprite* starFilledImage = nullptr;

  Ref<GameObject> EmojiPrefab;
  Ref<Transform> skinTarget;
  Ref<GameObject> CompletePanelCharacter;
  Ref<GameObject> ShopPanelCharacter;
  Ref<GameObject> skinClaimBtn;

  bool isCoinPoping = false;
  float restartDelay = 0.5f;  // of the data-wired DelayedRestart

  static void Reflect(Reflector<UIManager>& r);
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SplashScreenEnded();
  void OnShopButtonClick();
  void OnNoThanks();
  void OnClick_RetryLevel();
  void OnClick_Continue();
  void OnClick_SkipLevel();
  // The rewarded video's answer to the skip.
  void SkipLevelOutcome(bool earned);
  void OnClick_HomeBtn();
  void Restart();
  void DelayedRestart(float delay);
  void OpenSettingsPanel();
  void CloseSettingsPanel();
  void ShowHintBtn();
  void ShowShopBtn();
  void OpenUserReviewPanel();
  void RateUs(int starCount);
  void UpdateCoinsAmount(int amount);
  void UpdateCoinsAmountUI();
  void CheckReviewPanelOpening();
  // The prison panel's claim button pulses once it has popped in.
  void ClaimBtnAnim();

  void OnLevelStarted();
  void OnLevelCompleted();
  void OnLevelFailed();

  bool levelFailBtnClicked() const { return _levelFailBtnClicked; }

  // An interstitial is asked for only past the remote-configured start level.
  static bool InterstitialDue();
  static void RequestInterstitial(VantorelMonetization::EventsTracking::AdCallLocation location);
  // A tutorial step of the stored level, for the first levels' analytics.
  static void TrackTutorialStep(VantorelMonetization::EventsTracking::TutorialStepType step);
  // Prison bookkeeping after a won (or skipped) level: a prison level after every fifth level,
  // the next prison index after a prison level.
  static void RecordLevelWon(bool prisonLevel, int level, int prisonLevelCount);
  // The stored level is one at which the rate-us panel asks (7, 17, 27, ...).
  static bool IsReviewLevel(int level);

 private:
  void DelayedRestartDefault() { DelayedRestart(restartDelay); }
  void OpenMainMenuAfterLoad();
  IEnumerator LevelCompleteRoutine();
  IEnumerator PrisonLevelCompleteRoutine();
  IEnumerator LevelFailRoutine();
  IEnumerator ReviewRoutine(int starCount);
  void Subscribe();
  void Unsubscribe();
  void PopCoinIcon(RectTransform* icon);
  void Open(PanelManager* panel);
  void Close(PanelManager* panel);

  bool _levelFailBtnClicked = false;
  Ref<Component> _subscribedTo;
};
