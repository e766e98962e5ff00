#pragma once
// The shop of skins and rope styles. Ownership and the choice are stored, one key per entry;
// the choice is applied to the boy and to every rope in the level at load and whenever it
// changes. Video unlocks go through a rewarded ad; the prison complete panel's claim unlocks the
// prison level's rescue skin and reloads the scene.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/shop/ShopItem.h"
#include "game/shop/UnlockType.h"

template <class T>
class Reflector;
class Image;
class Material;
class Sprite;
class SkinPopUpPanel;
class RopePopUpPanel;
class SwipeController;
class UpdateCharacterSkins;
namespace TQRope {
class TQRopeLineRenderer;
}

class ShopManager : public Component {
 public:
  static inline Ref<ShopManager> Instance;
  static constexpr float kLoadDelay = 0.001f;
  static constexpr float kReloadDelay = 2.5f;
  static constexpr int kFirstPageSkins = 6;  // the random skin unlock draws from these

  // Skins.
  Ref<GameObject> skinPanel;
  Ref<GameObject> SkinPopUpPanel;
  Ref<::SkinPopUpPanel> SkinPopUpPanelScript;
  Ref<GameObject> skinRandomBtn;
  int selectedSkinIndex = 0;
  int currenetSkinIndex = 0;
  Sprite* UnSelectSprite = nullptr;
  Sprite* SelectSprite = nullptr;
  std::vector<ShopItem> shopSkins;
  Ref<UpdateCharacterSkins> character;

  // Ropes.
  Ref<GameObject> ropePanel;
  Ref<GameObject> ropePopUpPanel;
  Ref<RopePopUpPanel> ropePopUpPanelScript;
  Ref<GameObject> ropeRandomBtn;
  std::shared_ptr<Material> tiedRopeMaterial;
  std::shared_ptr<Material> ropeMaterial;
  std::vector<Ref<TQRope::TQRopeLineRenderer>> ropeRenderer;
  int selectedRopIndex = 0;
  int currentRopeIndex = 0;
  Sprite* unselectedRopeSprite = nullptr;
  Sprite* selectedRopeSprite = nullptr;
  std::vector<RopeItem> shopRopes;

  Ref<SwipeController> swipe;

  // Prison complete panel.
  Ref<GameObject> claimButton;
  Ref<GameObject> noThanksButton;
  Ref<GameObject> Unlocked;

  static void Reflect(Reflector<ShopManager>& r);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadShop();  // runs kLoadDelay after the first frame
  bool loaded() const { return loaded_; }

  void SelectShopSkin(int itemID);
  void SelectShopRope(int itemID);
  void PurchaseSkinByCash();
  void PurchaseRopeByCash();
  void PurchaseSkinByVideo();
  void PurchaseRopeByVideo();
  void PurchaseSkinByUnlockRandomVideo();
  void PurchaseRopeByRandomVideo();
  void UnlockOnLevelComplete();
  void UnlockSkinOnLevelComplete();
  void OnSkinZoonPanelClose();
  void OnZoomPanelClose();
  void SwitchToRope();
  void SwitchToSkin();
  void UpdateCharater();
  void UpdateRope();
  void LoadScene();

  static std::string FormatNumber(long number);

  // What a rewarded video's outcome does (the ad callbacks land here).
  void SkinVideoOutcome(int index, bool earned);
  void RopeVideoOutcome(int index, bool earned);
  void RandomSkinOutcome(int index, bool earned);
  void RandomRopeOutcome(int index, bool earned);
  void RescueOutcome(bool earned);

  std::vector<int> LockedFirstPageSkins() const;
  std::vector<int> LockedRopes() const;

 private:
  void LoadProgress();
  void MarkSkinOwned(int index, bool selectNow);
  void MarkRopeOwned(int index, bool selectNow);
  void ChooseSkin(int index);  // stores and marks the selection of an owned skin
  void ChooseRope(int index);
  void ShowSkinPreview(int index);  // only this skin's visual is shown
  void ShowRopePreview(int index);
  void PopButton(Image* button);
  void PlayVideoFor(int index, void (ShopManager::*outcome)(int, bool));
  void HideSkinPopUp();
  void HideRopePopUp();
  bool ValidSkin(int i) const { return i >= 0 && i < static_cast<int>(shopSkins.size()); }
  bool ValidRope(int i) const { return i >= 0 && i < static_cast<int>(shopRopes.size()); }
  bool loaded_ = false;
};
