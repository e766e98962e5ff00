/*
 * Drives the shop through its public calls and reads the result back from stored progress, object
 * activity, sprites and materials. Each test that needs a shop writes the generated scene, stores
 * any coins, levels or owned items it wants, and only then loads the scene. The Outcome methods
 * take the result of a video as a bool, so both endings are checked without playing one. Tweens,
 * pulses and the delayed reload advance by stepping frames, 60 to the second.
 */
#include "shop_test_support.h"

#include <functional>

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/PrisonLevelData.h"
#include "engine/render/LineRenderer.h"
#include "game/rope/TQRopeLineRenderer.h"

using AddOns::Prefs;
namespace Keys = AddOns::PrefsKeys;

namespace {

// The unit is picked before rounding: 999999 stays in thousands and rounds to 1000K, not 1M. One
// decimal is kept and dropped when it is zero. A half rounds up, which 1250000 pins down: 1.25 is
// exact in binary, and a plain "%.1f" would print 1.2.
TEST_F(ShopTest, PriceTexts) {
  struct Case {
    long number;
    const char* text;
  };
  for (const Case c : {Case{0, "0"}, Case{750, "750"}, Case{999, "999"}, Case{1000, "1K"}, Case{1050, "1.1K"},
                       Case{2500, "2.5K"}, Case{999999, "1000K"}, Case{1000000, "1M"}, Case{1250000, "1.3M"},
                       Case{12000000, "12M"}})
    EXPECT_EQ(ShopManager::FormatNumber(c.number), c.text) << c.number;
}

TEST_F(ShopTest, FreshInstallOwnsAndWearsTheFirstSkinAndRope) {
  WriteShopGame();
  LoadShop();
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::Skin0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::Rope0), 1);
  EXPECT_EQ(Shop().selectedSkinIndex, 0);
  EXPECT_EQ(Shop().selectedRopIndex, 0);
  for (int i = 0; i < kSkins; ++i) {
    // Lock graphics run opposite to ownership: entry 0 is granted at the first load, so its lock
    // alone is hidden, while the preview, the boy's skin and the selected sprite are on for entry
    // 0 alone.
    EXPECT_EQ(Active("Shop/Grid/S" + std::to_string(i) + "/Lock"), i != 0) << i;
    EXPECT_EQ(Active("Shop/Visuals/V" + std::to_string(i)), i == 0) << i;
    EXPECT_EQ(Active("Boy/Skins/K" + std::to_string(i)), i == 0) << i;
    EXPECT_EQ(SkinButtonSprite(i), Sprite::Get(i == 0 ? "sel" : "unsel")) << i;
  }
  for (int i = 0; i < kRopes; ++i) EXPECT_EQ(Active("Shop/RopeGrid/R" + std::to_string(i) + "/Lock"), i != 0) << i;
  EXPECT_FALSE(Active("Shop/SkinPop"));
  EXPECT_FALSE(Active("Shop/RopePop"));
  EXPECT_TRUE(Active("Shop/SkinRandom"));
  EXPECT_TRUE(Active("Shop/RopeRandom"));
}

TEST_F(ShopTest, BuyingSkinTwoNeedsItsFullPrice) {
  WriteShopGame();
  // The two amounts sit on either side of skin 2's price of 500, so a comparison that is off by
  // one fails in one of the passes.
  for (int coins : {499, 500}) {
    PlayerPrefs::UseMemory();
    Prefs::SetUserCash(coins);
    LoadShop();
    // Selecting a locked skin opens its pop-up and remembers the index. The purchase call takes no
    // argument and acts on that remembered skin, so the selection has to come first.
    Shop().SelectShopSkin(2);
    EXPECT_TRUE(Active("Shop/SkinPop"));
    EXPECT_EQ(Find("Shop/SkinPop/Cash/Price")->GetComponent<Text>()->text, "500");
    EXPECT_TRUE(Active("Shop/SkinPop/Cash"));
    EXPECT_FALSE(Active("Shop/SkinPop/Video"));
    EXPECT_TRUE(Active("Boy/Skins/K0")) << "looking at a locked skin does not wear it";
    Shop().PurchaseSkinByCash();
    if (coins == 499) {
      // A refused purchase leaves coins, ownership and selection as they were and reports through
      // the pop-up's text.
      EXPECT_EQ(Info("SkinPop"), "NOT ENOUGH COINS");
      EXPECT_TRUE(Active("Shop/SkinPop/Info"));
      EXPECT_EQ(Prefs::UserCash(), 499);
      EXPECT_EQ(PlayerPrefs::GetInt("Skin2"), 0);
      EXPECT_EQ(PlayerPrefs::GetInt(Keys::selectedSkinIndex), 0);
    } else {
      EXPECT_EQ(Prefs::UserCash(), 0);
      EXPECT_EQ(PlayerPrefs::GetInt("Skin2"), 1);
      EXPECT_EQ(PlayerPrefs::GetInt(Keys::selectedSkinIndex), 2);
      // Buying also selects, so the highlight must move: button 2 gets "sel" and the previously
      // worn skin 0 goes back to "unsel".
      for (int i = 0; i < kSkins; ++i) EXPECT_EQ(SkinButtonSprite(i), Sprite::Get(i == 2 ? "sel" : "unsel")) << i;
      EXPECT_FALSE(Active("Shop/Grid/S2/Lock"));
      EXPECT_FALSE(Active("Shop/SkinPop"));
      EXPECT_TRUE(Active("Boy/Skins/K2"));
      EXPECT_FALSE(Active("Boy/Skins/K0"));
      const auto names = EventNames();
      EXPECT_NE(std::find(names.begin(), names.end(), "itemPurchased"), names.end());
      Shop().PurchaseSkinByCash();  // owned: nothing more happens
      EXPECT_EQ(Prefs::UserCash(), 0);
    }
    // Clears this pass's objects before the next LoadShop, so that path lookups and the shop
    // instance belong to the new scene.
    World::Reset();
  }
}

TEST_F(ShopTest, ARescueSkinBeforeItsLevelIsShownButItsVideoIsDisabled) {
  WriteShopGame();
  Prefs::SetUserLev(7);
  LoadShop();
  // The fixture already gives skin 6 the level 4 + 6 = 10. Setting it here keeps the expected text
  // and the two levels tried below tied to a number visible in the test.
  Shop().shopSkins[6].unlockLevel = 10;
  Shop().SelectShopSkin(6);
  EXPECT_TRUE(Active("Shop/SkinPop"));
  EXPECT_EQ(Info("SkinPop"), "UNLOCK AFTER LEVEL 10");
  EXPECT_TRUE(Active("Shop/SkinPop/Info"));
  EXPECT_FALSE(Active("Shop/SkinPop/Cash"));
  ASSERT_TRUE(Active("Shop/SkinPop/Video"));
  EXPECT_FALSE(Find("Shop/SkinPop/Video")->GetComponent<Button>()->interactable);
  EXPECT_TRUE(Active("Shop/Visuals/V6")) << "the preview changes even for a locked skin";

  // Reaching the level is enough, it need not be passed: 10 against 10 enables the video.
  // Selecting the skin again re-reads the stored level, so no reload is needed.
  Prefs::SetUserLev(10);
  Shop().SelectShopSkin(6);
  EXPECT_TRUE(Find("Shop/SkinPop/Video")->GetComponent<Button>()->interactable);
  EXPECT_FALSE(Active("Shop/SkinPop/Info"));
  Shop().SkinVideoOutcome(6, false);
  EXPECT_EQ(PlayerPrefs::GetInt("Skin6"), 0);
  EXPECT_FALSE(Active("Shop/SkinPop")) << "an unearned video closes the pop-up and changes nothing else";
  // The earned outcome works although the pop-up is already closed, because the index is passed
  // in. It stores ownership, selects the skin and dresses the boy in one call.
  Shop().SkinVideoOutcome(6, true);
  EXPECT_EQ(PlayerPrefs::GetInt("Skin6"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::selectedSkinIndex), 6);
  EXPECT_TRUE(Active("Boy/Skins/K6"));
  // Closing returns the preview to the skin in use. That is now skin 6, so V6 stays shown.
  Shop().OnSkinZoonPanelClose();
  EXPECT_TRUE(Active("Shop/Visuals/V6"));
}

TEST_F(ShopTest, TheRandomVideoUnlockingTheLastFirstPageSkinRetiresItsButton) {
  WriteShopGame();
  // Skin 0 is granted at load and 1 to 4 are stored as owned, which leaves 5 as the one skin the
  // draw can give. These values must be in place before LoadShop.
  for (int i = 1; i <= 4; ++i) PlayerPrefs::SetInt(Keys::SkinKey(i), 1);
  LoadShop();
  EXPECT_EQ(Shop().LockedFirstPageSkins(), std::vector<int>{5});
  Shop().RandomSkinOutcome(5, false);
  EXPECT_TRUE(Active("Shop/SkinRandom"));
  Shop().RandomSkinOutcome(5, true);
  EXPECT_EQ(PlayerPrefs::GetInt("Skin5"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::selectedSkinIndex), 5);
  // The flag covers the first page only: it is set here while skins 6 to 11 are still locked.
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::SkinsUnlocked), 1);
  EXPECT_FALSE(Active("Shop/SkinRandom"));
  for (int i = 0; i < kSkins; ++i)
    EXPECT_EQ(Active("Shop/Visuals/V" + std::to_string(i)), i == 5) << "the preview shows the drawn skin, " << i;
  Transform* button = Find("Shop/Grid/S5")->transform();
  Frames(24);  // 0.4 s: inside the first pulse
  EXPECT_GT(button->localScale().x, 1.05f);
  // 24 + 30 = 54 frames, or 0.9 s after the unlock, by which time the pulse must have brought the
  // entry back to its normal size.
  Frames(30);
  EXPECT_NEAR(button->localScale().x, 1.0f, 1e-4f);
  // Later skins stay locked, yet the random button stays gone after a reload.
  World::Reset();
  // Stored progress is kept while the objects are rebuilt, so what follows is decided by the saved
  // values alone.
  LoadShop();
  EXPECT_FALSE(Shop().shopSkins[7].unlocked);
  EXPECT_FALSE(Active("Shop/SkinRandom"));
  Shop().PurchaseSkinByUnlockRandomVideo();  // nothing left to draw: no video, no change
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::selectedSkinIndex), 5);
}

TEST_F(ShopTest, SwipesPageTheGridPastTheirThresholdOnlyAndNotUnderAPopUp) {
  WriteShopGame();
  LoadShop();
  SwipeController& pager = *Find("Shop/Pager")->GetComponent<SwipeController>();
  // The arguments are the start and end points of the swipe. Ending further left means the next
  // page, and the two distances, 15 and 25 pixels, bracket the threshold.
  pager.Swiped({500, 300}, {485, 300});
  EXPECT_EQ(pager.currenPage, 1) << "15 pixels do not page";
  pager.Swiped({500, 300}, {475, 300});
  EXPECT_EQ(pager.currenPage, 2);
  Frames(30);  // past the tween and the title update
  // Page 2 lies one `pageStep` from the start: (2 - 1) * -1200 = -1200. The 30 frames are 0.5 s,
  // longer than the tween's 0.3 s.
  EXPECT_FLOAT_EQ(Find("Shop/Pages")->GetComponent<RectTransform>()->anchoredPosition().x, -1200.0f);
  EXPECT_TRUE(Active("Shop/RescueTitle"));
  EXPECT_FALSE(Active("Shop/CashTitle"));
  EXPECT_FALSE(Active("Shop/SkinRandom"));
  // The dot at index page - 1 is the white one, so page 2 lights Dot1.
  EXPECT_EQ(Find("Shop/Dot1")->GetComponent<Image>()->sprite, Sprite::Get("white"));
  pager.Swiped({500, 300}, {475, 300});
  EXPECT_EQ(pager.currenPage, 2) << "already on the last page";
  pager.Swiped({475, 300}, {500, 300});
  EXPECT_EQ(pager.currenPage, 1);
  Frames(30);
  EXPECT_TRUE(Active("Shop/CashTitle"));
  EXPECT_TRUE(Active("Shop/SkinRandom"));
  EXPECT_EQ(Find("Shop/Dot0")->GetComponent<Image>()->sprite, Sprite::Get("white"));
  // Under a pop-up the finger is ignored.
  Shop().SelectShopSkin(3);
  EXPECT_TRUE(pager.PopUpShown());
}

TEST_F(ShopTest, AFingerPagesFromThePointerTheUiTookButNotWithAPressMadeUnderAPopUp) {
  WriteShopGame();
  LoadShop();
  SwipeController& pager = *Find("Shop/Pager")->GetComponent<SwipeController>();
  // A press, a move and a release, one frame each; `onUi`: the UI took the press (as on an entry).
  auto swipe = [this](Vector2 from, Vector2 to, bool onUi, const std::function<void()>& beforeRelease = {}) {
    Input::Queue(InputEvent::PointerDown(0, from));
    Frames(1);
    // The press gets a frame of its own before the UI claims pointer 0, so the pager has to follow
    // a pointer that was taken after it went down.
    if (onUi) Input::Swallow(0);
    Input::Queue(InputEvent::PointerMove(0, to));
    Frames(1);
    // Runs while the finger is still down, which lets a pop-up close between press and release.
    if (beforeRelease) beforeRelease();
    Input::Queue(InputEvent::PointerUp(0, to));
    Frames(1);
  };
  swipe({500, 300}, {485, 300}, true);
  EXPECT_EQ(pager.currenPage, 1) << "15 pixels do not page";
  swipe({500, 300}, {475, 300}, true);
  EXPECT_EQ(pager.currenPage, 2) << "25 pixels to the left page on, from a press the UI took";
  swipe({300, 300}, {500, 300}, false);
  EXPECT_EQ(pager.currenPage, 1);
  // Under a pop-up the finger is ignored, and so is a press made there once the pop-up closes
  // (its close button's tap must not turn into a swipe from the last press).
  Shop().SelectShopSkin(3);
  swipe({500, 300}, {200, 300}, true);
  // The pop-up is gone at release, but the press was made under it, so the 300 pixels to the left
  // still must not page.
  swipe({500, 300}, {200, 300}, true, [] { Find("Shop/SkinPop")->SetActive(false); });
  EXPECT_EQ(pager.currenPage, 1);
  // The same movement with a fresh press does page, which shows that the block ends with the
  // ignored gesture.
  swipe({500, 300}, {200, 300}, true);
  EXPECT_EQ(pager.currenPage, 2);
}

TEST_F(ShopTest, RopeStyleGoesOnTheLevelRopesTheTiedRopeAndThePreviews) {
  WriteShopGame();
  Prefs::SetUserCash(1000);
  LoadShop();
  // This rope is created after the shop has loaded, so the test fills in its line renderer and
  // adds it to `ropeRenderer` by hand. The list is how the shop reaches the ropes it restyles.
  auto* rope = GameObject::Create("LevelRope")->AddComponent<TQRope::TQRopeLineRenderer>();
  rope->m_LineRenderer = rope->gameObject()->AddComponent<LineRenderer>();
  Shop().ropeRenderer.emplace_back(rope);
  Shop().SelectShopRope(3);
  EXPECT_TRUE(Active("Shop/RopePop"));
  EXPECT_EQ(Find("Shop/RopePop/Cash/Price")->GetComponent<Text>()->text, "900");
  EXPECT_EQ(Shop().ropeMaterial->mainTexture, ShopArt::RopeStyle(3)) << "the preview shows the looked-at rope";
  // The fixture tiles rope i by 4 + i, so 7 belongs to rope 3 and shows that the tiling changed
  // along with the texture.
  EXPECT_EQ(Shop().ropeMaterial->mainTextureScale, Vector2(7, 1));
  // Closing puts the preview back on the rope in use but keeps the looked-at index: the purchase
  // that follows still buys rope 3, and 1000 - 900 leaves 100 coins.
  Shop().OnZoomPanelClose();
  EXPECT_EQ(Shop().ropeMaterial->mainTexture, ShopArt::RopeStyle(0));
  Shop().PurchaseRopeByCash();
  EXPECT_EQ(Prefs::UserCash(), 100);
  EXPECT_EQ(PlayerPrefs::GetInt("Rope3"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::SelectedRopeIndex), 3);
  EXPECT_EQ(rope->m_LineRenderer->sharedMaterial()->mainTexture, ShopArt::RopeStyle(3));
  EXPECT_EQ(rope->m_LineRenderer->sharedMaterial()->mainTextureScale, Vector2(7, 1));
  auto tied = Find("Boy/TiedRope")->GetComponent<MeshRenderer>()->material();
  EXPECT_EQ(tied->mainTexture, ShopArt::RopeStyle(3));
  EXPECT_EQ(tied->mainTextureScale, Vector2(2, 1));
  // Distinct generated art per style.
  for (int i = 0; i < ShopArt::kRopeStyleCount; ++i)
    for (int j = i + 1; j < ShopArt::kRopeStyleCount; ++j)
      EXPECT_NE(ShopArt::RopeStyle(i)->pixels, ShopArt::RopeStyle(j)->pixels) << i << " " << j;
}

TEST_F(ShopTest, AVideoRopeLookedAtAfterACashRopeOffersItsVideoNotTheOldPrice) {
  WriteShopGame();
  Prefs::SetUserLev(7);
  LoadShop();
  // The fixture writes no unlock level for ropes, so the test supplies one above the player's
  // level 7.
  Shop().shopRopes[6].unlockLevel = 10;
  Shop().SelectShopRope(3);
  ASSERT_TRUE(Active("Shop/RopePop/Cash"));
  // The pop-up is still open from rope 3, so selecting rope 6 has to hide the cash button as well
  // as show the video button. A leftover button would act on the newly remembered index.
  Shop().SelectShopRope(6);
  EXPECT_TRUE(Active("Shop/RopePop"));
  EXPECT_FALSE(Active("Shop/RopePop/Cash")) << "the cash button of rope 3 would sell rope 6 for its price of 0";
  ASSERT_TRUE(Active("Shop/RopePop/Video"));
  EXPECT_FALSE(Find("Shop/RopePop/Video")->GetComponent<Button>()->interactable);
  EXPECT_EQ(Info("RopePop"), "UNLOCK AFTER LEVEL 10");
  EXPECT_TRUE(Active("Shop/RopePop/Info"));
  Prefs::SetUserLev(10);
  Shop().SelectShopRope(6);
  EXPECT_TRUE(Find("Shop/RopePop/Video")->GetComponent<Button>()->interactable);
  EXPECT_FALSE(Active("Shop/RopePop/Info"));
  // Back on a cash rope the price is offered again.
  Shop().SelectShopRope(2);
  EXPECT_TRUE(Active("Shop/RopePop/Cash"));
  EXPECT_FALSE(Active("Shop/RopePop/Video"));
  EXPECT_EQ(Find("Shop/RopePop/Cash/Price")->GetComponent<Text>()->text, "600");
}

TEST_F(ShopTest, RandomRopeUnlockPagesToTheEntry) {
  WriteShopGame();
  LoadShop();
  SwipeController& pager = *Find("Shop/Pager")->GetComponent<SwipeController>();
  Shop().RandomRopeOutcome(7, true);
  // The page number changes within the call, without any frames; only the sliding of the page
  // takes time.
  EXPECT_EQ(pager.currenPage, 2);
  Shop().RandomRopeOutcome(2, true);
  EXPECT_EQ(pager.currenPage, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::SelectedRopeIndex), 2);
  EXPECT_EQ(Shop().ropeMaterial->mainTexture, ShopArt::RopeStyle(2)) << "the preview shows the drawn rope";
  EXPECT_EQ(Shop().tiedRopeMaterial->mainTexture, ShopArt::RopeStyle(2));
  // Rope 0 is owned from the start and 7 and 2 were drawn above, so these five complete all eight.
  for (int i : {1, 3, 4, 5, 6}) Shop().RandomRopeOutcome(i, true);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::RopesUnlocked), 1);
  EXPECT_FALSE(Active("Shop/RopeRandom"));
}

TEST_F(ShopTest, PrisonRescueOfIndexLevelEightWearsSkinSevenAfterTheReload) {
  WriteShopGame();
  LoadShop();
  GameObject* prison = GameObject::Create("Prison");
  // The rescue reward is read from the current prison level: `indexLevel` 8 gives skin 7, one
  // less. The object must be set as `currPrisonLevel` before the outcome is reported.
  prison->AddComponent<PrisonLevelData>()->indexLevel = 8;
  Levels().currPrisonLevel = prison;
  Shop().RescueOutcome(false);
  EXPECT_EQ(PlayerPrefs::GetInt("Skin7"), 0);
  EXPECT_TRUE(Active("Shop/Claim")) << "no reward: the claim stays";
  Shop().RescueOutcome(true);
  EXPECT_EQ(PlayerPrefs::GetInt("Skin7"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::selectedSkinIndex), 7);
  EXPECT_FALSE(Active("Shop/Claim"));
  EXPECT_FALSE(Active("Shop/NoThanks"));
  EXPECT_TRUE(Active("Shop/Unlocked"));
  EXPECT_TRUE(Active("Boy/Skins/K7"));
  // Kept for comparing addresses only. The reload replaces the manager, so this pointer must not
  // be dereferenced afterwards.
  ShopManager* before = ShopManager::Instance;
  Frames(140);  // 2.33 s: not yet
  EXPECT_EQ(ShopManager::Instance.get(), before);
  Frames(30);
  // The reload is due within the 170 frames stepped so far, and a newly loaded shop fills itself a
  // little later, so a few more frames pass before its state is read.
  Frames(3);
  ASSERT_TRUE(ShopManager::Instance);
  EXPECT_NE(ShopManager::Instance.get(), before) << "the scene was loaded again";
  EXPECT_TRUE(Shop().shopSkins[7].unlocked);
  EXPECT_EQ(Shop().selectedSkinIndex, 7);
  EXPECT_TRUE(Active("Boy/Skins/K7"));
  EXPECT_FALSE(Active("Boy/Skins/K0"));
}

}  // namespace
