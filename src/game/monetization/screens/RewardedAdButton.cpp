/*
 * Switches an ad icon between its own look and a spinning loading look, depending on whether a
 * rewarded ad is available. Start records the original sprite, colour and rotation, and
 * CheckAdAvailability puts them back once an ad is ready. Nothing changes until
 * EnableAdLoadingIcon, bound to the button's click, sets a flag that then stays set. From there
 * Update repeats the check on a timer and turns the icon while no ad is ready.
 */
#include "game/monetization/screens/RewardedAdButton.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/monetization/VL_Extensions.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/config/AdsSetting.h"

namespace VantorelMonetization::AdsManagement {

void RewardedAdButton::Reflect(Reflector<RewardedAdButton>& r) {
  r.Field("adIconImage", &RewardedAdButton::adIconImage)
      .Field("useSameColor", &RewardedAdButton::useSameColor)
      .Field("loadingIconColor", &RewardedAdButton::loadingIconColor)
      .Field("clockWiseLoadingIconRotation", &RewardedAdButton::clockWiseLoadingIconRotation)
      .Field("recheckingTime", &RewardedAdButton::recheckingTime)
      .Field("loadingAdRotationAngle", &RewardedAdButton::loadingAdRotationAngle)
      .Method("EnableAdLoadingIcon", &RewardedAdButton::EnableAdLoadingIcon);
}
HW_REGISTER_COMPONENT(RewardedAdButton)

void RewardedAdButton::Start() {
  _myButton = GetComponent<Button>();
  if (_myButton) _myButton->onClick.Add(this, &RewardedAdButton::EnableAdLoadingIcon);
  if (adIconImage) {
    // Recorded before the first check below, which may already replace the sprite and colour.
    _myDefaultAdIconColor = adIconImage->color;
    _myDefaultAdIconSprite = adIconImage->sprite;
    _adIconRT = adIconImage->GetComponent<RectTransform>();
    adIconImage->preserveAspect = true;
  }
  _recheckingTimer = recheckingTime;
  if (AdsManager::Instance && AdsManager::Instance->adsSettings)
    _loadingAdIconSprite = AdsManager::Instance->adsSettings->adLoadingIcon;
  if (_adIconRT) _adIconDefaultRotation = _adIconRT->transform()->localRotation();
  CheckAdAvailability();
  // Uses the recorded colour, so it has to follow the block above; without an icon image that
  // colour is white.
  if (useSameColor) loadingIconColor = _myDefaultAdIconColor;
  // Negated once here, so 10 becomes -10 and Update can apply the angle without testing the
  // direction.
  if (clockWiseLoadingIconRotation) loadingAdRotationAngle = -loadingAdRotationAngle;
  if (_myButton) {
    ColorBlock colors = _myButton->colors;
    const Color normal = colors.normalColor;
    // These states look like the normal one, so only a press is visible: an alpha of 1 drops to
    // 0.8.
    colors.highlightedColor = colors.selectedColor = colors.disabledColor = normal;
    colors.pressedColor = Color(normal.r, normal.g, normal.b, normal.a * 0.8f);
    colors.colorMultiplier = 1;
    colors.fadeDuration = 0.1f;
    _myButton->colors = colors;
  }
}

void RewardedAdButton::CheckAdAvailability() {
  // While either condition blocks the check, _adAvailable keeps its last value.
  if (!AdsManager::CanCheckAdButtonAdAvailability || !_canShowLoadingIcon) return;
  if (VL_Extensions::InternetAvailable()) {
    _adAvailable = AdsManager::Instance && AdsManager::Instance->RewardedAdAvailable();
    if (_adAvailable) {
      if (adIconImage) {
        adIconImage->sprite = _myDefaultAdIconSprite;
        adIconImage->color = _myDefaultAdIconColor;
      }
      // Undoes the turns Update has added, so the icon stands as it did at the start.
      if (_adIconRT) _adIconRT->transform()->SetLocalRotation(_adIconDefaultRotation);
      return;
    }
  } else {
    // Being offline counts as having no ad, without asking the manager.
    _adAvailable = false;
  }
  if (adIconImage) {
    adIconImage->sprite = _loadingAdIconSprite;
    adIconImage->color = loadingIconColor;
  }
}

void RewardedAdButton::Update() {
  if (!_canShowLoadingIcon) return;
  _recheckingTimer -= Time::deltaTime;
  if (_recheckingTimer <= 0) {
    // Restarted from the full interval, so time overrun is not carried over; an interval of 0
    // checks on every frame.
    _recheckingTimer = recheckingTime;
    CheckAdAvailability();
  }
  if (!_adAvailable && _adIconRT) {
    // Applied here too, because CheckAdAvailability can return early without setting the loading
    // look.
    if (adIconImage) {
      adIconImage->sprite = _loadingAdIconSprite;
      adIconImage->color = loadingIconColor;
    }
    // The angle is per frame and not scaled by time: at 10 degrees a full turn takes 36 frames.
    _adIconRT->transform()->Rotate({0, 0, loadingAdRotationAngle});
  }
}

void RewardedAdButton::EnableAdLoadingIcon() {
  _canShowLoadingIcon = true;
  // Checks at once, so the icon reacts to the tap without waiting for the timer.
  CheckAdAvailability();
}

}  // namespace VantorelMonetization::AdsManagement
