#pragma once
// The tutorial of a level: animated hands over the cut points that the level's "Tutorials" object
// holds. Level 1 shows them at once, level 3 gives them for free from the hint button (after a
// pointer draws attention to it), levels from 4 on for a rewarded video. The first cut removes
// them, and with them the hint offer, everywhere but at level 3. The play flow's calls are
// virtual so tests can observe them.
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;

class TutorialManager : public Component {
 public:
  static inline Ref<TutorialManager> Instance;
  static constexpr float kPointerDelay = 1.5f;
  static constexpr float kSelfDestroyDelay = 1.1f;
  static constexpr float kHintButtonGone = 1.0f;

  std::vector<Ref<Transform>> tutorialPoints;
  Ref<GameObject> hintBtnToturialObject;
  Ref<GameObject> hintBtn;
  Ref<GameObject> tutorialPrefab;
  Ref<GameObject> adIcon;
  bool hintAvailable = true;
  bool videoWatched = false;

  static void Reflect(Reflector<TutorialManager>& r);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  virtual void SetupTutorial();
  virtual void ShowToturial();
  // A timed routine; the caller starts it on its own component.
  virtual IEnumerator ShowHintBtnToturial();
  void OnClick_Hint();
  void HintVideoOutcome(bool earned);
  void HideHint();
  void HideToturial();
  void HideHintButton();

 private:
  void ShowHands();
  // By index into tutorialPoints: a coroutine keeps only trivially copyable parameters.
  IEnumerator ShowHand(int index, bool showNumber);
  void RemoveHands();
  bool handsShown_ = false;
};
