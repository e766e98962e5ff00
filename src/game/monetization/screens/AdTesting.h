#pragma once
// The developer's ads panel: one button per ads-manager operation. It is built when the game
// starts with --ad-testing (or when Open is called) and sits above the game's own screens.
#include "engine/Engine.h"

namespace VantorelMonetization::AdsManagement {

class AdTesting : public Component {
 public:
  static inline bool openAtStart = false;  // the --ad-testing switch

  static void Reflect(Reflector<AdTesting>& r);
  void Start() override;
  void OnDestroy() override;

  void Open();
  void Close();
  bool isOpen() const { return static_cast<bool>(_panel); }

  void ShowBanner();
  void Hide();
  void DestroyBanner();
  void ShowInterstitial();
  void ShowRewarded();
  void ShowMrec();
  void HideMrec();
  void DestroyMrec();
  void ShowAppOpen();
  void SwitchToAdmob();
  void SwitchToApplovin();

 private:
  Ref<GameObject> _panel;
};

}  // namespace VantorelMonetization::AdsManagement
