#pragma once
// Decoration for a button that plays a rewarded ad: after the player has tapped it once while
// no rewarded ad was ready, its ad icon becomes a spinning loading icon until one is.
#include "engine/Engine.h"
#include "engine/math/Color.h"

class Button;
class Image;
class RectTransform;
class Sprite;

namespace VantorelMonetization::AdsManagement {

class RewardedAdButton : public Component {
 public:
  Ref<Image> adIconImage;
  bool useSameColor = false;
  Color loadingIconColor = Color::white;
  bool clockWiseLoadingIconRotation = false;
  float recheckingTime = 1;
  float loadingAdRotationAngle = 10;  // degrees per frame

  static void Reflect(Reflector<RewardedAdButton>& r);
  void Start() override;
  void Update() override;

  void CheckAdAvailability();
  void EnableAdLoadingIcon();

  bool adAvailable() const { return _adAvailable; }
  bool showingLoadingIcon() const { return _canShowLoadingIcon && !_adAvailable; }

 private:
  Ref<Button> _myButton;
  Sprite* _myDefaultAdIconSprite = nullptr;
  Sprite* _loadingAdIconSprite = nullptr;
  Color _myDefaultAdIconColor = Color::white;
  float _recheckingTimer = 3;
  Quaternion _adIconDefaultRotation = Quaternion::identity;
  Ref<RectTransform> _adIconRT;
  bool _adAvailable = false;
  bool _canShowLoadingIcon = false;
};

}  // namespace VantorelMonetization::AdsManagement
