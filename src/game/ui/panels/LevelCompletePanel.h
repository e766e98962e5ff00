#pragma once
// The level-complete screen: a pointer sweeps the multiplier bar; the claim button pays the
// multiplied reward for a rewarded video, continue pays the basic reward. Either ends the level.
#include "engine/Engine.h"

class Button;
class CurrencyCollector;
class RectTransform;
class Text;

class LevelCompletePanel : public Component {
 public:
  Ref<RectTransform> pointerRT;
  float movementRange = 450;
  float movementSpeed = 60;
  Ref<Button> claimBtn;
  Ref<Button> continueBtn;
  int basicReward = 20;
  Ref<Text> basicRewardAmountTxt;
  Ref<Text> claimAmountTxt;
  Ref<CurrencyCollector> currencyCollector;
  bool isClicked = false;

  static void Reflect(Reflector<LevelCompletePanel>& r);
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void OnClick_ClaimReward();
  void OnClick_Continue();
  void OnLevelCompleted();
  // The rewarded video's answer to the claim.
  void RewardOutcome(bool earned);

  // The multiplier of the bar zone under anchored x (exact zone edges give 3).
  static int MultiplierAt(float x);
  float currentMovement() const { return _currentMovement; }
  int movementDirection() const { return _movementDirection; }
  bool canMove() const { return _canMove; }

 private:

  float _currentMovement = 0;
  int _movementDirection = 1;
  bool _canMove = false;
};
