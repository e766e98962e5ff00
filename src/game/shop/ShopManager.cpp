/*
 * Runs the shop: loads what is owned, previews and selects skins and ropes, and unlocks entries
 * for coins or a rewarded video, including the rescue offer at a prison level. SelectShopSkin and
 * SelectShopRope apply an owned entry or open the pop-up for a locked one, and the purchase
 * methods then act on the index left by that pick. Ownership, selection and progress are kept in
 * PlayerPrefs and mirrored in the catalogue arrays. LoadShop has to run first, since it fills that
 * mirror and finds the character, the ropes and the pop-up scripts.
 */
#include "game/shop/ShopManager.h"

#include <cmath>
#include <cstdio>

#include "engine/data/Reflect.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PrisonLevelData.h"
#include "game/addons/Debugger.h"
#include "game/addons/Prefs.h"
#include "game/addons/PrefsKeys.h"
#include "game/managers/LevelManager.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/rope/TQRopeLineRenderer.h"
#include "game/shop/RopePopUpPanel.h"
#include "game/shop/SkinPopUpPanel.h"
#include "game/shop/SwipeController.h"
#include "game/shop/UpdateCharacterSkins.h"
#include "platform/store/PlayerPrefs.h"
#include "game/addons/SingleInstance.h"

using AddOns::Prefs;
using VantorelMonetization::AdsManagement::AdsManager;
using VantorelMonetization::EventsTracking::AdCallLocation;
using VantorelMonetization::EventsTracking::EventsTracker;
using VantorelMonetization::EventsTracking::GameItemPurchaseSources;
using VantorelMonetization::EventsTracking::PurchasableGameItemType;
namespace Keys = AddOns::PrefsKeys;

void ShopManager::Reflect(Reflector<ShopManager>& r) {
  // Data finds members by these strings, not by the C++ names, so changing a string, odd spelling
  // included, cuts off whatever refers to it.
  r.Field("skinPanel", &ShopManager::skinPanel)
      .Field("SkinPopUpPanel", &ShopManager::SkinPopUpPanel)
      .Field("skinRandomBtn", &ShopManager::skinRandomBtn)
      .Field("UnSelectSprite", &ShopManager::UnSelectSprite)
      .Field("SelectSprite", &ShopManager::SelectSprite)
      .Field("shopSkins", &ShopManager::shopSkins)
      .Field("ropePanel", &ShopManager::ropePanel)
      .Field("ropePopUpPanel", &ShopManager::ropePopUpPanel)
      .Field("ropeRandomBtn", &ShopManager::ropeRandomBtn)
      .Field("tiedRopeMaterial", &ShopManager::tiedRopeMaterial)
      .Field("ropeMaterial", &ShopManager::ropeMaterial)
      .Field("unselectedRopeSprite", &ShopManager::unselectedRopeSprite)
      .Field("selectedRopeSprite", &ShopManager::selectedRopeSprite)
      .Field("shopRopes", &ShopManager::shopRopes)
      .Field("swipe", &ShopManager::swipe)
      .Field("claimButton", &ShopManager::claimButton)
      .Field("noThanksButton", &ShopManager::noThanksButton)
      .Field("Unlocked", &ShopManager::Unlocked)
      .Method("SelectShopSkin", &ShopManager::SelectShopSkin)
      .Method("SelectShopRope", &ShopManager::SelectShopRope)
      .Method("PurchaseSkinByCash", &ShopManager::PurchaseSkinByCash)
      .Method("PurchaseRopeByCash", &ShopManager::PurchaseRopeByCash)
      .Method("PurchaseSkinByVideo", &ShopManager::PurchaseSkinByVideo)
      .Method("PurchaseRopeByVideo", &ShopManager::PurchaseRopeByVideo)
      .Method("PurchaseSkinByUnlockRandomVideo", &ShopManager::PurchaseSkinByUnlockRandomVideo)
      .Method("PurchaseRopeByRandomVideo", &ShopManager::PurchaseRopeByRandomVideo)
      .Method("UnlockOnLevelComplete", &ShopManager::UnlockOnLevelComplete)
      .Method("UnlockSkinOnLevelComplete", &ShopManager::UnlockSkinOnLevelComplete)
      .Method("OnSkinZoonPanelClose", &ShopManager::OnSkinZoonPanelClose)
      .Method("OnZoomPanelClose", &ShopManager::OnZoomPanelClose)
      .Method("SwitchToRope", &ShopManager::SwitchToRope)
      .Method("SwitchToSkin", &ShopManager::SwitchToSkin)
      .Method("UpdateCharater", &ShopManager::UpdateCharater)
      .Method("UpdateRope", &ShopManager::UpdateRope);
}
HW_REGISTER_COMPONENT(ShopManager)

void ShopManager::Awake() { AddOns::ClaimInstance(Instance, this); }

void ShopManager::OnDestroy() { AddOns::ReleaseInstance(Instance, this); }

// Until the delayed LoadShop has run, the entries carry no stored ownership and all count as
// locked.
void ShopManager::Start() { Invoke(&ShopManager::LoadShop, kLoadDelay); }

// ---- load ----

void ShopManager::LoadShop() {
  character = FindObjectOfType<UpdateCharacterSkins>();
  if (character) {
    character->ApplySkin();
    character->ApplyTiedRope(shopRopes);
  }
  // Emptied first so that a repeated load does not list a rope twice.
  ropeRenderer.clear();
  for (auto* rope : FindObjectsOfType<TQRope::TQRopeLineRenderer>()) {
    ropeRenderer.emplace_back(rope);
    rope->UpdateRopeTexture();
  }
  // Set on every load and ahead of LoadProgress, which turns stored keys into unlocked flags;
  // written afterwards, they would not count until the next load.
  PlayerPrefs::SetInt(Keys::Skin0, 1);
  PlayerPrefs::SetInt(Keys::Rope0, 1);
  // The leading :: is needed because the member of the same name hides the type inside this class.
  if (SkinPopUpPanel) SkinPopUpPanelScript = SkinPopUpPanel->GetComponent<::SkinPopUpPanel>();
  if (ropePopUpPanel) ropePopUpPanelScript = ropePopUpPanel->GetComponent<RopePopUpPanel>();
  LoadProgress();
  // Restoring takes the same path as a pick by the player, so an owned entry is previewed and
  // applied. It must follow LoadProgress: with the flags still unset, the stored entry would look
  // locked and open the pop-up.
  SelectShopSkin(PlayerPrefs::GetInt(Keys::selectedSkinIndex, 0));
  SelectShopRope(PlayerPrefs::GetInt(Keys::SelectedRopeIndex, 0));
  // Worked out from the entries again, because the last first-page skin may have been bought with
  // coins or through its own video, and those paths do not set this flag.
  if (LockedFirstPageSkins().empty()) {
    PlayerPrefs::SetInt(Keys::SkinsUnlocked, 1);
    if (skinRandomBtn) skinRandomBtn->SetActive(false);
  }
  if (PlayerPrefs::GetInt(Keys::RopesUnlocked, 0) == 1 && ropeRandomBtn) ropeRandomBtn->SetActive(false);
  if (PlayerPrefs::GetInt(Keys::SkinsUnlocked, 0) == 1 && skinRandomBtn) skinRandomBtn->SetActive(false);
  loaded_ = true;
}

namespace {
void ShowLock(const Ref<GameObject>& lock, bool locked) {
  if (lock) lock->SetActive(locked);
}
void SetSprite(const Ref<Image>& image, Sprite* sprite) {
  if (image) image->sprite = sprite;
}
// Keeps only the low byte, so 0 to 255 pass unchanged and 300 becomes 44.
std::uint8_t PercentByte(int stored) { return static_cast<std::uint8_t>(stored & 0xFF); }
// The two overloads let OfferCash serve both pop-ups: the skin one holds Button references, the
// rope one plain objects.
void Show(const Ref<Button>& button, bool on) {
  if (button) button->gameObject()->SetActive(on);
}
void Show(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}
template <class PopUp>
void ShowInfo(PopUp* popUp, bool on) {
  if (popUp->InfoText) popUp->InfoText->gameObject()->SetActive(on);
}
// The cash offer on either pop-up: its button with the price, no video, no hint.
template <class PopUp>
void OfferCash(PopUp* popUp, int price) {
  Show(popUp->CashUnlockBtn, true);
  if (popUp->btnText) popUp->btnText->text = ShopManager::FormatNumber(price);
  Show(popUp->VideoUnlockBtn, false);
  ShowInfo(popUp, false);
}
}  // namespace

void ShopManager::LoadProgress() {
  // A key that was never stored reads as 0, which means locked, no progress, or entry 0 selected.
  // If the stored selection matches no entry, selectedSkinIndex keeps its value and every button
  // gets the unselected sprite.
  const int storedSkin = PlayerPrefs::GetInt(Keys::selectedSkinIndex, 0);
  for (int i = 0; i < static_cast<int>(shopSkins.size()); ++i) {
    ShopItem& item = shopSkins[i];
    item.unlocked = PlayerPrefs::GetInt(Keys::SkinKey(i), 0) == 1;
    item.progressionPercent = PercentByte(PlayerPrefs::GetInt(Keys::ProgressionPercentKey(i), 0));
    ShowLock(item.lockedGraphic, !item.unlocked);
    if (i == storedSkin) selectedSkinIndex = i;
    SetSprite(item.SelectBtnImg, i == storedSkin ? SelectSprite : UnSelectSprite);
  }
  const int storedRope = PlayerPrefs::GetInt(Keys::SelectedRopeIndex, 0);
  for (int i = 0; i < static_cast<int>(shopRopes.size()); ++i) {
    RopeItem& item = shopRopes[i];
    item.unlocked = PlayerPrefs::GetInt(Keys::RopeKey(i), 0) == 1;
    item.progressionPercent = PercentByte(PlayerPrefs::GetInt(Keys::ProgressionRopePercentKey(i), 0));
    ShowLock(item.lockedGraphic, !item.unlocked);
    if (i == storedRope) selectedRopIndex = i;
    SetSprite(item.SelectBtnImg, i == storedRope ? selectedRopeSprite : unselectedRopeSprite);
  }
}

// ---- selection ----

void ShopManager::ChooseSkin(int index) {
  // The index is used on the array unchecked, so callers must pass a valid one, and an owned one,
  // since it is stored as the selection. Storing comes before UpdateCharater, which hands no index
  // to the character.
  PlayerPrefs::SetInt(Keys::selectedSkinIndex, index);
  // The old button is reset before the new one is set; the other way round, choosing the current
  // skin again would leave it looking unselected.
  if (ValidSkin(selectedSkinIndex)) SetSprite(shopSkins[selectedSkinIndex].SelectBtnImg, UnSelectSprite);
  SetSprite(shopSkins[index].SelectBtnImg, SelectSprite);
  selectedSkinIndex = index;
  UpdateCharater();
}

void ShopManager::ChooseRope(int index) {
  PlayerPrefs::SetInt(Keys::SelectedRopeIndex, index);
  AddOns::Debugger::LogInfo("select and current " + std::to_string(selectedRopIndex) + " " + std::to_string(index));
  // The previous index is checked because it may not match an entry, while the new one has been
  // checked by the caller.
  if (ValidRope(selectedRopIndex)) SetSprite(shopRopes[selectedRopIndex].SelectBtnImg, unselectedRopeSprite);
  SetSprite(shopRopes[index].SelectBtnImg, selectedRopeSprite);
  selectedRopIndex = index;
  UpdateRope();
}

void ShopManager::SelectShopSkin(int itemID) {
  // A stale stored index (a shorter catalogue than before) must not index past the array.
  if (!ValidSkin(itemID)) return;
  // Set for locked skins as well: the purchase methods take no argument and buy whatever this
  // index points to.
  currenetSkinIndex = itemID;
  // Comes before the ownership check so that a locked skin can be looked at too. Nothing is stored
  // by this, and OnSkinZoonPanelClose brings the stored skin back.
  ShowSkinPreview(itemID);
  ShopItem& item = shopSkins[itemID];
  if (item.unlocked) {
    ChooseSkin(itemID);
    return;
  }
  ::SkinPopUpPanel* popUp = SkinPopUpPanelScript;
  auto show = [](const Ref<Button>& b, bool on) { Show(b, on); };
  auto showInfo = [popUp](bool on) { ShowInfo(popUp, on); };
  if (popUp) {
    switch (item.unlockType) {
      case UnlockType::Cash:
        OfferCash(popUp, item.price);
        break;
      case UnlockType::RescueLevel:
        show(popUp->CashUnlockBtn, false);
        show(popUp->VideoUnlockBtn, true);
        // Reaching the level itself is enough: with unlockLevel 10, a player at 9 gets a disabled
        // button and the hint, a player at 10 an enabled one.
        if (Prefs::UserLev() < item.unlockLevel) {
          if (popUp->VideoUnlockBtn) popUp->VideoUnlockBtn->interactable = false;
          if (popUp->InfoText) popUp->InfoText->text = "UNLOCK AFTER LEVEL " + std::to_string(item.unlockLevel);
          showInfo(true);
          // Opened here because this branch returns before the shared call at the end.
          if (SkinPopUpPanel) SkinPopUpPanel->SetActive(true);
          return;
        }
        // Enabled explicitly, since all entries share this button and an earlier one may have
        // disabled it.
        if (popUp->VideoUnlockBtn) popUp->VideoUnlockBtn->interactable = true;
        showInfo(false);
        break;
      case UnlockType::Progression:
        show(popUp->CashUnlockBtn, false);
        // At 99 percent only the hint shows. From 100 on the video button appears, so full
        // progress opens the offer but does not unlock the skin by itself.
        if (item.progressionPercent < 100) {
          show(popUp->VideoUnlockBtn, false);
          showInfo(true);
        } else {
          show(popUp->VideoUnlockBtn, true);
          if (popUp->VideoUnlockBtn) popUp->VideoUnlockBtn->interactable = true;
          showInfo(false);
        }
        break;
      default:
        show(popUp->CashUnlockBtn, false);
        break;
    }
  }
  if (SkinPopUpPanel) SkinPopUpPanel->SetActive(true);
}

void ShopManager::ShowSkinPreview(int index) {
  // All models are hidden before one is shown, so the caller need not know which was visible, and
  // a model shared by two entries still ends up shown. The index must be valid.
  for (auto& skin : shopSkins)
    if (skin.visual) skin.visual->SetActive(false);
  if (shopSkins[index].visual) shopSkins[index].visual->SetActive(true);
}

void ShopManager::ShowRopePreview(int index) {
  const RopeItem& item = shopRopes[index];
  // Changes the materials themselves, so whatever is drawn with them takes on the rope's look. The
  // selection is not stored here, which lets OnZoomPanelClose return to the stored rope.
  if (ropeMaterial) {
    ropeMaterial->mainTexture = item.ropeTexture;
    ropeMaterial->mainTextureScale = item.ropeTextureTiling;
  }
  if (tiedRopeMaterial) {
    tiedRopeMaterial->mainTexture = item.ropeTexture;
    tiedRopeMaterial->mainTextureScale = item.tiedRopeTextureTiling;
  }
}

void ShopManager::SelectShopRope(int itemID) {
  if (!ValidRope(itemID)) return;
  // Remembered before the ownership check, because the rope purchase methods read it for locked
  // entries.
  currentRopeIndex = itemID;
  ShowRopePreview(itemID);
  RopeItem& item = shopRopes[itemID];
  if (!item.unlocked) {
    // Every unlock type sets up the pop-up like the skin one: left as it was, a video rope
    // would show the cash button (and price) of the rope looked at before, and buy it for 0.
    if (RopePopUpPanel* popUp = ropePopUpPanelScript) {
      auto show = [](const Ref<GameObject>& o, bool on) { Show(o, on); };
      auto showInfo = [popUp](bool on) { ShowInfo(popUp, on); };
      // The rope pop-up refers to a plain object, so its Button has to be looked up; without one
      // the call does nothing.
      auto videoInteractable = [popUp](bool on) {
        if (Button* b = popUp->VideoUnlockBtn ? popUp->VideoUnlockBtn->GetComponent<Button>() : nullptr) b->interactable = on;
      };
      switch (item.unlockType) {
        case UnlockType::Cash:
          OfferCash(popUp, item.price);
          break;
        case UnlockType::RescueLevel: {
          show(popUp->CashUnlockBtn, false);
          show(popUp->VideoUnlockBtn, true);
          const bool early = Prefs::UserLev() < item.unlockLevel;
          // Set in both directions, since the previous rope may have left the shared button
          // disabled.
          videoInteractable(!early);
          if (early && popUp->InfoText) popUp->InfoText->text = "UNLOCK AFTER LEVEL " + std::to_string(item.unlockLevel);
          showInfo(early);
          break;
        }
        case UnlockType::Progression:
          show(popUp->CashUnlockBtn, false);
          show(popUp->VideoUnlockBtn, item.progressionPercent >= 100);
          videoInteractable(true);
          showInfo(item.progressionPercent < 100);
          break;
        default:
          show(popUp->CashUnlockBtn, false);
          break;
      }
    }
    if (ropePopUpPanel) ropePopUpPanel->SetActive(true);
    return;
  }
  ChooseRope(itemID);
}

// ---- prices ----

std::string ShopManager::FormatNumber(long number) {
  // "0.#": nearest tenth, no trailing zero.
  auto tenths = [](double value, const char* suffix) {
    // Rounding is done in whole tenths: 1250 becomes 1.25, then 12.5, which lround takes to 13 and
    // prints as 1.3K, while 2000 becomes 20 and prints as 2K.
    const long t = std::lround(value * 10.0);
    char buf[48];
    if (t % 10 == 0)
      std::snprintf(buf, sizeof buf, "%ld%s", t / 10, suffix);
    else
      std::snprintf(buf, sizeof buf, "%ld.%ld%s", t / 10, std::labs(t % 10), suffix);
    return std::string(buf);
  };
  // The unit is picked before rounding, so 999999 still counts as thousands and prints as 1000K,
  // and 1000000 prints as 1M.
  if (number > 999999) return tenths(static_cast<double>(number) / 1000000.0, "M");
  // Negative numbers end here too and are printed in full.
  if (number < 1000) return std::to_string(number);
  return tenths(static_cast<double>(number) / 1000.0, "K");
}

// ---- buying ----

namespace {
void Track(PurchasableGameItemType type, const std::string& name, int cost, GameItemPurchaseSources source) {
  if (EventsTracker* tracker = EventsTracker::Instance)
    tracker->TrackGameItemPurchased(Prefs::StageId(), type, name, 1, cost, source);
}
// Plays a rewarded video; without an ads manager the reward is simply not earned.
void PlayVideo(std::function<void(bool)> outcome) {
  // With no ads manager the outcome runs before this function returns, so callers must be ready
  // for it at once as well as later.
  if (AdsManager* ads = AdsManager::Instance)
    ads->PlayRewardedAd(AdCallLocation::ShopSkinBuy, std::move(outcome));
  else
    outcome(false);
}
// What owning an entry stores, however it was paid for.
template <class Item>
void StoreOwned(Item& item, const std::string& key) {
  // Flag, lock overlay and key change together, so the array and the store agree without another
  // load.
  item.unlocked = true;
  ShowLock(item.lockedGraphic, false);
  PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::Save();
}
// Pays for a locked entry in coins; short of coins, the pop-up says so and nothing is bought.
template <class Item>
bool PayByCash(Item& item, const std::string& key, PurchasableGameItemType type, Text* info) {
  // An owned entry is refused before any coins are touched, so a second press cannot charge twice.
  if (item.unlocked) return false;
  // An exact balance is enough: 500 coins buy a price of 500 and leave 0.
  if (Prefs::UserCash() < item.price) {
    if (info) {
      info->text = "NOT ENOUGH COINS";
      info->gameObject()->SetActive(true);
    }
    return false;
  }
  Track(type, key, item.price, GameItemPurchaseSources::Cash);
  Prefs::SetUserCash(Prefs::UserCash() - item.price);
  StoreOwned(item, key);
  return true;
}
}  // namespace

// The outcome lands on this manager only while it is still there.
void ShopManager::PlayVideoFor(int index, void (ShopManager::*outcome)(int, bool)) {
  // The index travels with the callback, so picking another entry while the video plays does not
  // change which one is awarded. The member pointer lets the four outcome handlers share this
  // path.
  Ref<ShopManager> self = this;
  PlayVideo([self, index, outcome](bool earned) {
    if (ShopManager* shop = self.get()) (shop->*outcome)(index, earned);
  });
}

void ShopManager::HideSkinPopUp() {
  if (SkinPopUpPanel) SkinPopUpPanel->SetActive(false);
}
void ShopManager::HideRopePopUp() {
  if (ropePopUpPanel) ropePopUpPanel->SetActive(false);
}

void ShopManager::PurchaseSkinByCash() {
  if (!ValidSkin(currenetSkinIndex)) return;
  ::SkinPopUpPanel* popUp = SkinPopUpPanelScript;
  // On failure the pop-up stays open, which keeps the message about missing coins in view. Only a
  // completed payment selects the skin and closes it.
  if (!PayByCash(shopSkins[currenetSkinIndex], Keys::SkinKey(currenetSkinIndex),
                 PurchasableGameItemType::SkinPurchase, popUp ? popUp->InfoText.get() : nullptr))
    return;
  ChooseSkin(currenetSkinIndex);
  HideSkinPopUp();
}

void ShopManager::PurchaseRopeByCash() {
  if (!ValidRope(currentRopeIndex)) return;
  RopePopUpPanel* popUp = ropePopUpPanelScript;
  if (!PayByCash(shopRopes[currentRopeIndex], Keys::RopeKey(currentRopeIndex),
                 PurchasableGameItemType::RopePurchase, popUp ? popUp->InfoText.get() : nullptr))
    return;
  ChooseRope(currentRopeIndex);
  HideRopePopUp();
}

void ShopManager::MarkSkinOwned(int index, bool selectNow) {
  const std::string name = Keys::SkinKey(index);
  // A video costs no coins, so the tracked cost is 0. Callers first check that the index is valid
  // and the entry still locked; otherwise one unlock would be tracked twice.
  Track(PurchasableGameItemType::SkinPurchase, name, 0, GameItemPurchaseSources::RewardedAd);
  StoreOwned(shopSkins[index], name);
  if (selectNow) ChooseSkin(index);
}

void ShopManager::MarkRopeOwned(int index, bool selectNow) {
  const std::string name = Keys::RopeKey(index);
  Track(PurchasableGameItemType::RopePurchase, name, 0, GameItemPurchaseSources::RewardedAd);
  StoreOwned(shopRopes[index], name);
  if (selectNow) ChooseRope(index);
}

void ShopManager::PurchaseSkinByVideo() {
  const int index = currenetSkinIndex;
  // The check comes before the video, so nobody watches one for a skin already owned.
  if (!ValidSkin(index) || shopSkins[index].unlocked) return;
  PlayVideoFor(index, &ShopManager::SkinVideoOutcome);
}

void ShopManager::PurchaseRopeByVideo() {
  const int index = currentRopeIndex;
  if (!ValidRope(index) || shopRopes[index].unlocked) return;
  PlayVideoFor(index, &ShopManager::RopeVideoOutcome);
}

void ShopManager::SkinVideoOutcome(int index, bool earned) {
  // Ownership is checked again because it may have changed while the video ran. The pop-up closes
  // whether or not the reward was earned.
  if (earned && ValidSkin(index) && !shopSkins[index].unlocked) MarkSkinOwned(index, true);
  HideSkinPopUp();
}

void ShopManager::RopeVideoOutcome(int index, bool earned) {
  if (earned && ValidRope(index) && !shopRopes[index].unlocked) MarkRopeOwned(index, true);
  HideRopePopUp();
}

std::vector<int> ShopManager::LockedFirstPageSkins() const {
  std::vector<int> out;
  // Both limits matter: a catalogue shorter than the first page ends the loop at its own size. The
  // result holds catalogue positions, so it can be used as item indices directly.
  for (int i = 0; i < kFirstPageSkins && i < static_cast<int>(shopSkins.size()); ++i)
    if (!shopSkins[i].unlocked) out.push_back(i);
  return out;
}

std::vector<int> ShopManager::LockedRopes() const {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(shopRopes.size()); ++i)
    if (!shopRopes[i].unlocked) out.push_back(i);
  return out;
}

void ShopManager::PurchaseSkinByUnlockRandomVideo() {
  const std::vector<int> candidates = LockedFirstPageSkins();
  if (candidates.empty()) return;
  // Passing the size relies on Random::Range leaving out its upper bound: with 3 candidates the
  // draw must be 0, 1 or 2. The empty case has already returned.
  const int index = candidates[Random::Range(0, static_cast<int>(candidates.size()))];
  // The drawn skin becomes the current one before the video starts, and stays so even if the
  // reward is not earned.
  currenetSkinIndex = index;
  PlayVideoFor(index, &ShopManager::RandomSkinOutcome);
}

void ShopManager::PurchaseRopeByRandomVideo() {
  // Ropes are drawn from the whole catalogue, while skins come from the first page only.
  const std::vector<int> candidates = LockedRopes();
  if (candidates.empty()) return;
  const int index = candidates[Random::Range(0, static_cast<int>(candidates.size()))];
  currentRopeIndex = index;
  PlayVideoFor(index, &ShopManager::RandomRopeOutcome);
}

void ShopManager::PopButton(Image* button) {
  if (!button) return;
  Transform* t = button->transform();
  const Vector3 start = t->localScale();
  // The second tween's delay equals the first one's delay plus its length, 0.3 + 0.15 = 0.45
  // seconds, so the growth to 1.25 has ended when the return to scale 1 begins.
  DOScale(t, Vector3::one * 1.25f, 0.15f).From(start, false).SetDelay(0.3f);
  DOScale(t, Vector3::one, 0.15f).From(start, false).SetDelay(0.45f);
}

void ShopManager::RandomSkinOutcome(int index, bool earned) {
  if (earned && ValidSkin(index) && !shopSkins[index].unlocked) {
    MarkSkinOwned(index, true);
    // Nobody looked at the drawn skin: the stage shows it now that it is worn.
    ShowSkinPreview(index);
    // Asked only after MarkSkinOwned has set the flag; any earlier, the skin just won would still
    // count as locked and the button would stay after the last one.
    if (LockedFirstPageSkins().empty()) {
      PlayerPrefs::SetInt(Keys::SkinsUnlocked, 1);
      if (skinRandomBtn) skinRandomBtn->SetActive(false);
    }
    PopButton(shopSkins[index].SelectBtnImg);
  }
  HideSkinPopUp();
}

void ShopManager::RandomRopeOutcome(int index, bool earned) {
  if (earned && ValidRope(index) && !shopRopes[index].unlocked) {
    MarkRopeOwned(index, true);
    // The drawn rope was never picked, so the materials may still show another one.
    ShowRopePreview(index);
    if (LockedRopes().empty()) {
      PlayerPrefs::SetInt(Keys::RopesUnlocked, 1);
      if (ropeRandomBtn) ropeRandomBtn->SetActive(false);
    }
    if (swipe) {
      // Ropes 0 to 5 move the view back and 6 to 11 move it on, so that the won rope's button
      // comes into view; from 12 on the page is left alone.
      if (index < 6)
        swipe->Previous();
      else if (index < 12)
        swipe->Next();
    }
    PopButton(shopRopes[index].SelectBtnImg);
  }
  HideRopePopUp();
}

// ---- prison rescue ----

void ShopManager::UnlockOnLevelComplete() {
  // Calls PlayVideo directly, since no index is known yet: RescueOutcome takes it from the prison
  // level when the video ends.
  Ref<ShopManager> self = this;
  PlayVideo([self](bool earned) {
    if (self) self->RescueOutcome(earned);
  });
}

// A second bound name for the same action; both strings are registered in Reflect.
void ShopManager::UnlockSkinOnLevelComplete() { UnlockOnLevelComplete(); }

void ShopManager::RescueOutcome(bool earned) {
  if (!earned) return;
  LevelManager* levels = LevelManager::Instance;
  // Each step falls back to null, so a missing manager, level or component ends in the single
  // check below.
  GameObject* prison = levels ? levels->currPrisonLevel.get() : nullptr;
  PrisonLevelData* data = prison ? prison->GetComponent<PrisonLevelData>() : nullptr;
  if (!data) {
    AddOns::Debugger::LogWarning("rescue skin claimed outside a prison level");
    return;
  }
  // Prison levels count from 1 and skins from 0, so indexLevel 3 gives skin 2. An indexLevel of 0
  // gives -1 and stops before anything is stored.
  const int index = data->indexLevel - 1;
  if (index < 0) return;
  // Only the stored keys change here, not shopSkins; LoadProgress picks them up the next time the
  // shop loads.
  PlayerPrefs::SetInt(Keys::SkinKey(index), 1);
  PlayerPrefs::Save();
  PlayerPrefs::SetInt(Keys::selectedSkinIndex, index);
  if (claimButton) claimButton->SetActive(false);
  if (noThanksButton) noThanksButton->SetActive(false);
  if (Unlocked) Unlocked->SetActive(true);
  UpdateCharater();
  LoadScene();
}

void ShopManager::LoadScene() {
  // The lambda must stay free of captures: it is a temporary that is gone after this statement,
  // while the coroutine resumes later and would read them from a dead object.
  StartCoroutine([]() -> IEnumerator {
    co_await WaitForSeconds(kReloadDelay);
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
  }());
}

// ---- closing, tabs, applying ----

void ShopManager::OnSkinZoonPanelClose() {
  // Reads the store instead of currenetSkinIndex, which may point to a locked skin that was only
  // looked at.
  const int stored = PlayerPrefs::GetInt(Keys::selectedSkinIndex, 0);
  if (ValidSkin(stored)) {
    ShowSkinPreview(stored);
    return;
  }
  // The stored index fits no entry, so no model is left standing on the stage.
  for (auto& skin : shopSkins)
    if (skin.visual) skin.visual->SetActive(false);
}

void ShopManager::OnZoomPanelClose() {
  // As with skins, the stored rope replaces one that was only previewed. If the index fits no
  // entry, the materials stay as they are.
  const int stored = PlayerPrefs::GetInt(Keys::SelectedRopeIndex, 0);
  if (ValidRope(stored)) ShowRopePreview(stored);
}

void ShopManager::SwitchToRope() {
  // Tabs change by sibling order, not by activation: the panel moved to first place is drawn
  // beneath the other, and both stay active.
  if (ropePanel && skinPanel) skinPanel->transform()->SetAsFirstSibling();
}

void ShopManager::SwitchToSkin() {
  if (ropePanel) ropePanel->transform()->SetAsFirstSibling();
}

void ShopManager::UpdateCharater() {
  if (character) character->ApplySkin();
}

void ShopManager::UpdateRope() {
  // The list dates from LoadShop. A rope destroyed since then tests false and is skipped, and one
  // created later is not reached until the next load.
  for (auto& rope : ropeRenderer)
    if (rope) rope->UpdateRopeTexture();
  if (character) character->ApplyTiedRope(shopRopes);
}
