// The shipped game scene's shop: every reference of the shop manager is filled, and its buttons
// (pressed as a player would) open the shop from the menu, preview, buy and wear a skin, refresh
// the shop's coin counter, preview a rope, page both grids and go back to the menu.
#include "../ui/ui_test_support.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/addons/Prefs.h"
#include "game/addons/PrefsKeys.h"
#include "game/shop/RopePopUpPanel.h"
#include "game/shop/RopeStyles.h"
#include "game/shop/ShopManager.h"
#include "game/shop/SkinPopUpPanel.h"
#include "game/shop/SwipeController.h"
#include "game/shop/UpdateCharacterSkins.h"

using AddOns::Prefs;
namespace Keys = AddOns::PrefsKeys;

namespace {

class ShopSceneTest : public UiFlowTest {
 protected:
  void TearDown() override {
    Runner::Stop();
    UiFlowTest::TearDown();
  }
  // The shipped scene past the privacy notice and the splash, at the main menu.
  void StartAtTheMenu() {
    RunOptions run;
    run.contentDir = std::string(HW_TEST_DATA_DIR) + "/../content";
    run.dataDir = (dir_ / "data").string();
    Runner::Start(run);
    Frames(1);
    Object::FindObjectOfType<PrivacyPolicyManager>()->AcceptPrivacyPolicy();
    Ui().SplashScreenEnded();
    Frames(90);
  }
  // "Root/child/..." below a top-level object, inactive ones (the stage) included.
  static GameObject* Find(const std::string& path) {
    const auto slash = path.find('/');
    GameObject* root = nullptr;
    for (GameObject* r : World::LiveRoots())
      if (r->name == path.substr(0, slash)) root = r;
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  static bool Active(const std::string& path) { return Find(path) && Find(path)->activeInHierarchy(); }
  // Clicks the button at `path` and lets the screens settle.
  void Press(const std::string& path, int frames = 40) {
    GameObject* go = Find(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(go->activeInHierarchy()) << path;
    go->GetComponent<Button>()->Press();
    Frames(frames);
  }
  static ShopManager& Shop() { return *ShopManager::Instance; }
  static bool PanelOpen(const std::string& path) { return Find(path)->GetComponent<PanelManager>()->isActive; }
  static const std::string kSheet;
};
const std::string ShopSceneTest::kSheet = "Canvas/Shop/Body/Sheet/";

TEST_F(ShopSceneTest, EveryReferenceOfTheShopManagerIsFilledAndThePreviewsDrawWithItsMaterials) {
  StartAtTheMenu();
  ASSERT_TRUE(ShopManager::Instance);
  ShopManager& shop = Shop();
  ASSERT_TRUE(shop.loaded());
  for (const Ref<GameObject>* r : {&shop.skinPanel, &shop.SkinPopUpPanel, &shop.skinRandomBtn, &shop.ropePanel,
                                   &shop.ropePopUpPanel, &shop.ropeRandomBtn, &shop.claimButton, &shop.noThanksButton,
                                   &shop.Unlocked})
    EXPECT_TRUE(*r);
  EXPECT_TRUE(shop.SkinPopUpPanelScript && shop.ropePopUpPanelScript && shop.swipe && shop.character);
  EXPECT_TRUE(shop.SelectSprite && shop.UnSelectSprite && shop.selectedRopeSprite && shop.unselectedRopeSprite);
  ASSERT_GE(shop.shopSkins.size(), 12u);
  ASSERT_GE(shop.shopRopes.size(), 8u);
  for (size_t i = 0; i < shop.shopSkins.size(); ++i)
    EXPECT_TRUE(shop.shopSkins[i].visual && shop.shopSkins[i].lockedGraphic && shop.shopSkins[i].SelectBtnImg) << i;
  for (size_t i = 0; i < shop.shopRopes.size(); ++i)
    EXPECT_TRUE(shop.shopRopes[i].ropeTexture && shop.shopRopes[i].lockedGraphic && shop.shopRopes[i].SelectBtnImg) << i;
  // Distinct previews and buttons per entry.
  for (size_t i = 0; i < shop.shopSkins.size(); ++i)
    for (size_t j = i + 1; j < shop.shopSkins.size(); ++j) {
      EXPECT_NE(shop.shopSkins[i].visual.get(), shop.shopSkins[j].visual.get()) << i << " " << j;
      EXPECT_NE(shop.shopSkins[i].SelectBtnImg.get(), shop.shopSkins[j].SelectBtnImg.get()) << i << " " << j;
    }
  // The stage's ropes draw with the materials the shop re-textures, not copies of them.
  ASSERT_TRUE(shop.ropeMaterial && shop.tiedRopeMaterial);
  GameObject* rope = Find("ShopStage/PreviewBoy/Rig/Hips/Spine/Rope");
  GameObject* tied = Find("ShopStage/PreviewBoy/Rig/Hips/Spine/TiedRope");
  ASSERT_TRUE(rope && tied);
  EXPECT_EQ(rope->GetComponent<LineRenderer>()->sharedMaterial(), shop.ropeMaterial);
  EXPECT_EQ(tied->GetComponent<MeshRenderer>()->sharedMaterial(), shop.tiedRopeMaterial);
  // The level's boy is the character the shop dresses, not the stage's preview boy.
  ASSERT_TRUE(shop.character);
  EXPECT_FALSE(shop.character->transform()->IsChildOf(Find("ShopStage")->transform()));
  EXPECT_FALSE(Active("ShopStage")) << "the stage waits for the shop button";
}

TEST_F(ShopSceneTest, FromTheMenuAPlayerBuysAndWearsSkinTwoPreviewsARopeAndGoesBack) {
  StartAtTheMenu();
  Prefs::SetUserCash(500);
  Ui().UpdateCoinsAmountUI();  // as the next load would show them
  ASSERT_EQ(Ui().shopCoinTxt->text, "500");
  Press("Canvas/MainMenu/Body/Shop", 60);
  EXPECT_TRUE(PanelOpen("Canvas/Shop"));
  EXPECT_FALSE(PanelOpen("Canvas/MainMenu")) << "the menu leaves the stage's window";
  EXPECT_TRUE(Active("ShopStage"));
  EXPECT_TRUE(Active("ShopStage/PreviewBoy/Skins/Red"));

  Press(kSheet + "SkinPanel/Pages/Page1/S2");
  EXPECT_TRUE(Active("Canvas/Shop/Body/SkinPopUp"));
  EXPECT_EQ(Shop().SkinPopUpPanelScript->btnText->text, "500");
  EXPECT_TRUE(Active("ShopStage/PreviewBoy/Skins/Blue")) << "the stage shows the looked-at skin";
  EXPECT_FALSE(Active("ShopStage/PreviewBoy/Skins/Red"));
  Press("Canvas/Shop/Body/SkinPopUp/Card/Cash");
  EXPECT_FALSE(Active("Canvas/Shop/Body/SkinPopUp"));
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::SkinKey(2)), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::selectedSkinIndex), 2);
  EXPECT_EQ(Prefs::UserCash(), 0);
  EXPECT_EQ(Ui().shopCoinTxt->text, "0") << "the cash button refreshes the shop's counter";
  EXPECT_FALSE(Active(kSheet + "SkinPanel/Pages/Page1/S2/Lock"));
  EXPECT_EQ(Shop().shopSkins[2].SelectBtnImg->sprite, Shop().SelectSprite);
  EXPECT_EQ(Shop().shopSkins[0].SelectBtnImg->sprite, Shop().UnSelectSprite);
  const UpdateCharacterSkins& boy = *Shop().character;
  EXPECT_TRUE(boy.characterSkins[2]->activeSelf());
  EXPECT_FALSE(boy.characterSkins[0]->activeSelf());

  // Ropes: the tab comes to the front, a locked rope is previewed, closing its pop-up puts the
  // preview back on the rope in use.
  Press(kSheet + "SkinPanel/RopeTab");
  Transform* panels = Find(kSheet + "RopePanel")->transform()->parent();
  EXPECT_EQ(panels->GetChild(panels->childCount() - 1)->gameObject()->name, "RopePanel");
  Press(kSheet + "RopePanel/Pages/Page1/R1");
  EXPECT_TRUE(Active("Canvas/Shop/Body/RopePopUp"));
  EXPECT_EQ(Shop().ropeMaterial->mainTexture, ShopArt::RopeStyle(1));
  EXPECT_EQ(Shop().tiedRopeMaterial->mainTexture, ShopArt::RopeStyle(1));
  Press("Canvas/Shop/Body/RopePopUp/Card/Close");
  EXPECT_FALSE(Active("Canvas/Shop/Body/RopePopUp"));
  EXPECT_EQ(Shop().ropeMaterial->mainTexture, ShopArt::RopeStyle(0));

  // Both grids page together, and the skins' page title follows.
  Press(kSheet + "RopePanel/Next", 40);
  EXPECT_EQ(Find(kSheet + "SkinPanel")->GetComponent<SwipeController>()->currenPage, 2);
  EXPECT_EQ(Find(kSheet + "RopePanel")->GetComponent<SwipeController>()->currenPage, 2);
  EXPECT_TRUE(Find(kSheet + "SkinPanel/RescueTitle")->activeSelf());
  EXPECT_FALSE(Find(kSheet + "SkinPanel/Random")->activeSelf()) << "the random unlock draws from the first page";

  Press("Canvas/Shop/Body/Header/Close", 60);
  EXPECT_FALSE(PanelOpen("Canvas/Shop"));
  EXPECT_TRUE(PanelOpen("Canvas/MainMenu"));
  EXPECT_FALSE(Active("ShopStage"));
}

}  // namespace
