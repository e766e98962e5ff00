/*
 * Writes a small game scene as JSON text, loads it and gives the tests short ways to look inside
 * it. Objects and the references between them are joined by path strings, so a name used when
 * building an object must match every path that points to it. A test calls WriteShopGame, then
 * LoadShop, and only then uses the shop accessor or the lookups. Stored progress that should
 * affect loading has to be set before LoadShop.
 */
#pragma once
// A game scene with a shop: 12 skins (0 owned; 1-5 for coins; 6-11 by video from a level on),
// 8 rope styles (0 owned; 1-5 for coins; 6-7 by video), both pop-ups, the boy's skins and tied
// rope, one level rope, and the pager of the grid.
#include <string>

#include "../playflow_test_support.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/addons/Prefs.h"
#include "game/addons/PrefsKeys.h"
#include "game/shop/RopePopUpPanel.h"
#include "game/shop/RopeStyles.h"
#include "game/shop/ShopManager.h"
#include "game/shop/SkinPopUpPanel.h"
#include "game/shop/SwipeController.h"
#include "game/shop/UpdateCharacterSkins.h"

class ShopTest : public PlayFlowTest {
 protected:
  static constexpr int kSkins = 12;
  static constexpr int kRopes = 8;
  // Holds prices for the coin skins alone. The builder reads it only for indices below 6 and
  // writes 0 for the video skins.
  static constexpr int kSkinPrices[6] = {0, 200, 500, 750, 1000, 2500};

  // `comps` and `kids` are ready-made JSON, comma-separated, and are pasted in unescaped.
  // Obj("Lock") gives an object with two empty arrays. A name containing "Pop" also gets "active":
  // false, which is how SkinPop and RopePop start closed; a new object with "Pop" in its name
  // would start hidden too.
  static std::string Obj(const std::string& name, const std::string& comps = "", const std::string& kids = "") {
    return R"({"name": ")" + name + "\"" + (name.find("Pop") != std::string::npos ? R"(, "active": false)" : "") +
           R"(, "components": [)" + comps + R"(], "children": [)" + kids + "]}";
  }
  // Without `comp` the reference means the object itself, with it the named component on that
  // object. Which form is right depends on the field: the skin pop-up's buttons are given as
  // Button components, the rope pop-up's as objects.
  static std::string Ref(const std::string& path, const std::string& comp = "") {
    return R"({"ref": ")" + path + "\"" + (comp.empty() ? "" : R"(, "component": ")" + comp + "\"") + "}";
  }
  void WriteShopGame(int levels = 12) {
    std::string skins, ropes, buttons, visuals, boySkins, boySkinRefs;
    for (int i = 0; i < kSkins; ++i) {
      // The separator goes in front of each entry but the first, because JSON allows no trailing
      // comma.
      const std::string n = std::to_string(i), sep = i ? ", " : "";
      const bool cash = i < 6;
      // A video skin's unlock level is 4 + i, so skin 6 opens at level 10 and skin 11 at level 15.
      // The paths written here must match the S, Lock and V objects built just below.
      skins += sep + R"({"unlockType": ")" + std::string(cash ? "Cash" : "RescueLevel") + R"(", "price": )" +
               std::to_string(cash ? kSkinPrices[i] : 0) + R"(, "unlockLevel": )" + std::to_string(cash ? 0 : 4 + i) +
               R"(, "visual": )" + Ref("Shop/Visuals/V" + n) + R"(, "lockedGraphic": )" + Ref("Shop/Grid/S" + n + "/Lock") +
               R"(, "SelectBtnImg": )" + Ref("Shop/Grid/S" + n, "Image") + "}";
      buttons += sep + Obj("S" + n, R"({"type": "RectTransform"}, {"type": "Image"})", Obj("Lock"));
      visuals += sep + Obj("V" + n);
      // The boy's skins are listed in the same order as the shop's, since one index picks both:
      // buying entry 2 has to show K2.
      boySkins += sep + Obj("K" + n);
      boySkinRefs += sep + Ref("Boy/Skins/K" + n);
    }
    std::string ropeButtons;
    for (int i = 0; i < kRopes; ++i) {
      const std::string n = std::to_string(i), sep = i ? ", " : "";
      const bool cash = i < 6;
      // Prices are 300 * i for the coin ropes, so rope 2 costs 600 and rope 3 costs 900. The
      // tiling 4 + i differs for each rope and lets a test tell whose settings were applied, while
      // the tied rope's tiling is 2 for all.
      ropes += sep + R"({"unlockType": ")" + std::string(cash ? "Cash" : "RescueLevel") + R"(", "price": )" +
               std::to_string(cash ? 300 * i : 0) + R"(, "ropeTexture": "rope_style_)" + n +
               R"(", "ropeTextureTiling": [)" + std::to_string(4 + i) + R"(, 1], "tiedRopeTextureTiling": [2, 1], "lockedGraphic": )" +
               Ref("Shop/RopeGrid/R" + n + "/Lock") + R"(, "SelectBtnImg": )" + Ref("Shop/RopeGrid/R" + n, "Image") + "}";
      ropeButtons += sep + Obj("R" + n, R"({"type": "RectTransform"}, {"type": "Image"})", Obj("Lock"));
    }
    const std::string text = R"({"type": "RectTransform"}, {"type": "Text"})";
    const std::string button = R"({"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"})";
    // The component list comes first and refers to children that are built further down in the
    // same expression. The pager here has 2 pages, a step of -1200 and a 0.3 s tween; the swipe
    // tests rely on these numbers.
    const std::string shop = Obj("Shop", R"({"type": "ShopManager",
        "SkinPopUpPanel": )" + Ref("Shop/SkinPop") + R"(, "ropePopUpPanel": )" + Ref("Shop/RopePop") +
        R"(, "skinRandomBtn": )" + Ref("Shop/SkinRandom") + R"(, "ropeRandomBtn": )" + Ref("Shop/RopeRandom") +
        R"(, "SelectSprite": "sel", "UnSelectSprite": "unsel", "selectedRopeSprite": "rsel", "unselectedRopeSprite": "runsel",
        "ropeMaterial": {"name": "preview"}, "tiedRopeMaterial": {"name": "tiedPreview"},
        "swipe": )" + Ref("Shop/Pager", "SwipeController") + R"(,
        "claimButton": )" + Ref("Shop/Claim") + R"(, "noThanksButton": )" + Ref("Shop/NoThanks") +
        R"(, "Unlocked": )" + Ref("Shop/Unlocked") + R"(, "shopSkins": [)" + skins + R"(], "shopRopes": [)" + ropes + "]}",
        Obj("SkinPop", R"({"type": "SkinPopUpPanel", "CashUnlockBtn": )" + Ref("Shop/SkinPop/Cash", "Button") +
                           R"(, "VideoUnlockBtn": )" + Ref("Shop/SkinPop/Video", "Button") + R"(, "InfoText": )" +
                           Ref("Shop/SkinPop/Info", "Text") + R"(, "btnText": )" + Ref("Shop/SkinPop/Cash/Price", "Text") + "}",
            Obj("Cash", button, Obj("Price", text)) + ", " + Obj("Video", button) + ", " + Obj("Info", text)) + ", " +
        Obj("RopePop", R"({"type": "RopePopUpPanel", "CashUnlockBtn": )" + Ref("Shop/RopePop/Cash") +
                           R"(, "VideoUnlockBtn": )" + Ref("Shop/RopePop/Video") + R"(, "InfoText": )" +
                           Ref("Shop/RopePop/Info", "Text") + R"(, "btnText": )" + Ref("Shop/RopePop/Cash/Price", "Text") + "}",
            Obj("Cash", button, Obj("Price", text)) + ", " + Obj("Video", button) + ", " + Obj("Info", text)) + ", " +
        Obj("SkinRandom") + ", " + Obj("RopeRandom") + ", " + Obj("Claim") + ", " + Obj("NoThanks") + ", " + Obj("Unlocked") + ", " +
        Obj("Grid", "", buttons) + ", " + Obj("RopeGrid", "", ropeButtons) + ", " + Obj("Visuals", "", visuals) + ", " +
        Obj("Pager", R"({"type": "SwipeController", "maxPage": 2, "pageStep": [-1200, 0, 0], "tweenTime": 0.3,
            "levelPageRect": )" + Ref("Shop/Pages", "RectTransform") + R"(, "cashSprite": )" + Ref("Shop/CashTitle") +
            R"(, "rescueSprite": )" + Ref("Shop/RescueTitle") + R"(, "randomUnlockButton": )" + Ref("Shop/SkinRandom") +
            R"(, "skinPopUpPanel": )" + Ref("Shop/SkinPop") + R"(, "ropePopUpPanel": )" + Ref("Shop/RopePop") +
            R"(, "whiteSprite": "white", "blueSprite": "blue", "pageIndicator": [)" + Ref("Shop/Dot0", "Image") + ", " +
            Ref("Shop/Dot1", "Image") + "]}") + ", " +
        Obj("Pages", R"({"type": "RectTransform"})") + ", " + Obj("CashTitle") + ", " + Obj("RescueTitle") + ", " +
        Obj("Dot0", R"({"type": "RectTransform"}, {"type": "Image"})") + ", " + Obj("Dot1", R"({"type": "RectTransform"}, {"type": "Image"})"));
    // The boy is a second top-level object, so his paths begin with "Boy". His tied rope gets a
    // mesh and a material of its own, because the tests read the chosen texture back from that
    // renderer.
    const std::string boy = Obj("Boy", R"({"type": "UpdateCharacterSkins", "characterSkins": [)" + boySkinRefs +
                                           R"(], "tiedRope": )" + Ref("Boy/TiedRope") + "}",
                                Obj("Skins", "", boySkins) + ", " +
                                    Obj("TiedRope", R"({"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "material": {"name": "tied"}})"));
    // The text starts with a comma because it is appended to the objects that WriteGame already
    // lists.
    WriteGame(levels, 0, ", " + shop + ", " + boy);
  }
  // Loads the scene and lets the shop's delayed load run.
  void LoadShop() {
    Load();
    // Without these frames the manager would exist but its entries might not be filled yet, which
    // the `loaded()` check guards against.
    Frames(2);
    ASSERT_TRUE(ShopManager::Instance && ShopManager::Instance->loaded());
  }
  // Needs a loaded scene. Ask again after a reload and don't keep the reference, because each load
  // creates a new manager.
  static ShopManager& Shop() { return *ShopManager::Instance; }
  // "Root/child/..." below a top-level object, inactive ones included.
  static GameObject* Find(const std::string& path) {
    // "Shop/Grid/S2/Lock" splits into the root "Shop" and the child path "Grid/S2/Lock". With no
    // slash, `substr` takes the whole string and the root itself is returned.
    const auto slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  // Reads the object's own flag and ignores its parents, so a child of a closed pop-up can still
  // count as active. A path that finds nothing gives false as well, so a path in a test must match
  // the built names exactly.
  static bool Active(const std::string& path) { return Find(path) && Find(path)->activeSelf(); }
  static Sprite* SkinButtonSprite(int i) { return Shop().shopSkins[i].SelectBtnImg->sprite; }
  // `popUp` is the object's name below Shop, "SkinPop" or "RopePop". The text can be read whether
  // or not the pop-up is open.
  static std::string Info(const char* popUp) { return Find(std::string("Shop/") + popUp + "/Info")->GetComponent<Text>()->text; }
};
