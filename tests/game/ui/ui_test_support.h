/*
 * Builds the scene for the screen tests as JSON text and holds the setup they share. Rect makes a
 * leaf object, Panel wraps such leaves in a body with a background, and WriteUiGame joins the
 * panels, the ads manager and the UIManager and passes them to WriteGame. References are plain
 * paths, so renaming an object means changing each path that leads to it. A test writes the scene
 * first, then loads it, and only then uses the accessors, which dereference the live instances.
 */
#pragma once
// A play-flow scene with the screens: UIManager (with the review manager), the six panels with
// bodies and backgrounds, a level-complete panel with its pointer, buttons, labels and coin
// flight, coin counters, the rate-us stars, and the ads manager (no networks).
#include <string>

#include "../playflow_test_support.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/currency/CurrencyCollector.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/review/GooglePlayReviewManager.h"
#include "game/review/PrivacyPolicyManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/panels/LevelCompletePanel.h"
#include "game/ui/panels/PanelManager.h"
#include "platform/services/Platform.h"

// Records the links the game opens instead of opening them.
class RecordingOpener : public UrlOpenerService {
 public:
  // Static, so tests can read it after handing the opener itself over to Platform. It lasts from
  // test to test: clear it before use.
  static inline std::vector<std::string> opened;
  bool OpenURL(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

class UiFlowTest : public PlayFlowTest {
 protected:
  using AdsManager = VantorelMonetization::AdsManagement::AdsManager;
  using AdCallLocation = VantorelMonetization::EventsTracking::AdCallLocation;
  // A marker that tests store in lastInterCallLocation before an action; if it is still there
  // afterwards, no interstitial was asked for.
  static constexpr AdCallLocation kNoCall = static_cast<AdCallLocation>(-1);

  void SetUp() override {
    PlayFlowTest::SetUp();
    ResetStatics();
  }
  // The statics are reset after the base has finished, so values changed during its teardown are
  // overwritten too.
  void TearDown() override {
    PlayFlowTest::TearDown();
    ResetStatics();
  }
  // These values outlive the world. A test that ended with time stopped, or with the splash marked
  // as shown, would otherwise change how the next one starts.
  static void ResetStatics() {
    UIManager::SplashShown = UIManager::DisplayingSplashScreen = UIManager::CanShowMM = false;
    PrivacyPolicyManager::skipNotice = false;
    Debug::logEnabled = true;
    Time::timeScale = 1;
  }
  // The paths assume that the panel is a direct child of Canvas: Panel("Play") refers to
  // Canvas/Play/Bg and Canvas/Play/Body. `extra` adds components after the PanelManager and must
  // begin with a comma; `children` fills the body and must have no comma at either end. Both may
  // be empty.
  static std::string Panel(const std::string& name, const std::string& extra = "", const std::string& children = "") {
    const std::string p = "Canvas/" + name;
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "PanelManager",
        "blackFadedBg": {"ref": ")" + p + R"(/Bg", "component": "Image"},
        "mainPanelParent": {"ref": ")" + p + R"(/Body", "component": "RectTransform"}})" + extra + R"(],
      "children": [{"name": "Bg", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                   {"name": "Body", "components": [{"type": "RectTransform"}], "children": [)" + children + "]}]}";
  }
  // `more` follows the RectTransform in the component list, so it must begin with a comma when it
  // is not empty.
  static std::string Rect(const std::string& name, const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"})" + more + "]}";
  }
  // n levels, k prison levels; `uiExtra`: more UIManager fields.
  void WriteUiGame(int levels, int prisons, const std::string& uiExtra = "") {
    // The shipped ads configuration (the ads manager works on its own copy).
    std::ifstream cfg(std::string(HW_TEST_DATA_DIR) + "/../content/config/ads_settings.json");
    Write("config/ads_settings.json", std::string(std::istreambuf_iterator<char>(cfg), {}));
    // The coin that the collector below names as its currencyPfb template.
    Write("templates/coin.json", R"({"name": "Coin", "components": [{"type": "RectTransform"}, {"type": "Image"}]})");
    const std::string lc = "Canvas/Complete";
    // The root carries PanelManager, LevelCompletePanel and CurrencyCollector side by side, so
    // references to Canvas/Complete name the component they want. The coins fly from Start to
    // CoinIcon, and onMovementComplete then calls Restart on the UIManager, which is how paying
    // out a reward leads to the scene starting again.
    const std::string complete = Panel("Complete", R"(, {"type": "LevelCompletePanel",
          "pointerRT": {"ref": "Canvas/Complete/Body/Pointer", "component": "RectTransform"},
          "claimBtn": {"ref": "Canvas/Complete/Body/Claim", "component": "Button"},
          "continueBtn": {"ref": "Canvas/Complete/Body/Continue", "component": "Button"},
          "basicRewardAmountTxt": {"ref": "Canvas/Complete/Body/Basic", "component": "Text"},
          "claimAmountTxt": {"ref": "Canvas/Complete/Body/ClaimAmount", "component": "Text"},
          "currencyCollector": {"ref": "Canvas/Complete", "component": "CurrencyCollector"}},
        {"type": "CurrencyCollector", "currencyPfb": {"template": "coin"},
          "startingPoint": {"ref": "Canvas/Complete/Body/Start", "component": "RectTransform"},
          "endingPoint": {"ref": "Canvas/Complete/Body/CoinIcon", "component": "RectTransform"},
          "poolContainer": {"ref": "Canvas/Complete/Body/Pool"},
          "onMovementComplete": [{"target": {"ref": "UIManager", "component": "UIManager"}, "method": "Restart"}]})",
        Rect("Pointer") + ", " + Rect("Claim", R"(, {"type": "Image"}, {"type": "Button"})") + ", " +
            Rect("Continue", R"(, {"type": "Image"}, {"type": "Button"})") + ", " +
            Rect("Basic", R"(, {"type": "Text"})") + ", " + Rect("ClaimAmount", R"(, {"type": "Text"})") + ", " +
            Rect("Start") + ", " + Rect("CoinIcon") + ", " + Rect("Pool") + ", " + Rect("Coins", R"(, {"type": "Text"})"));
    std::string stars, starRefs;
    // Objects and references are built in step, so S1 to S5 stand in rateUsStarImages in that
    // order, with S1 at index 0.
    for (int i = 1; i <= 5; ++i) {
      stars += std::string(i > 1 ? ", " : "") + Rect("S" + std::to_string(i), R"(, {"type": "Image"})");
      starRefs += std::string(i > 1 ? ", " : "") + R"({"ref": "Canvas/Rate/Body/Stars/S)" + std::to_string(i) +
                  R"(", "component": "Image"})";
    }
    // Thanks sits beside Stars, not under it, so either can be hidden without taking the other
    // along.
    const std::string rate = Panel("Rate", "", R"({"name": "Stars", "components": [{"type": "RectTransform"}], "children": [)" +
                                                   stars + "]}, " + Rect("Thanks"));
    // Begins with a comma because it continues the object list that WriteGame writes. `uiExtra`
    // lands between the type and the first panel field, so a non-empty value must end with a
    // comma, for example "\"field\": 1,".
    const std::string objects = R"(,
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        )" + Panel("Menu", "", Rect("Coins", R"(, {"type": "Text"})") + ", " + Rect("CoinIcon")) + ", " +
                                Panel("Play") + ", " + complete + ", " +
                                Panel("Fail", "", Rect("Coins", R"(, {"type": "Text"})") + ", " + Rect("CoinIcon")) + ", " +
                                rate + ", " + Panel("Prison") + R"(,
        {"name": "Splash", "components": [{"type": "RectTransform"}]}]},
      {"name": "Ads", "components": [{"type": "AdsManager", "adsSettings": "ads_settings"}]},
      {"name": "UIManager", "components": [{"type": "UIManager", )" + uiExtra + R"(
        "MainMenuPanel": {"ref": "Canvas/Menu", "component": "PanelManager"},
        "GamePlayPanel": {"ref": "Canvas/Play", "component": "PanelManager"},
        "LevelCompletePanel": {"ref": "Canvas/Complete", "component": "PanelManager"},
        "LevelFailPanel": {"ref": "Canvas/Fail", "component": "PanelManager"},
        "userReviewPanel": {"ref": "Canvas/Rate", "component": "PanelManager"},
        "prisonLevelCompletePanel": {"ref": "Canvas/Prison", "component": "PanelManager"},
        "SplashScreenPanel": {"ref": "Canvas/Splash"},
        "mainMenuCoinsTxt": {"ref": "Canvas/Menu/Body/Coins", "component": "Text"},
        "levelCompleteCoinsTxt": {"ref": "Canvas/Complete/Body/Coins", "component": "Text"},
        "levelFailCoinsTxt": {"ref": "Canvas/Fail/Body/Coins", "component": "Text"},
        "mainMenuCoinsRT": {"ref": "Canvas/Menu/Body/CoinIcon", "component": "RectTransform"},
        "levelCompleteCoinsRT": {"ref": "Canvas/Complete/Body/CoinIcon", "component": "RectTransform"},
        "levelFailCoinsRT": {"ref": "Canvas/Fail/Body/CoinIcon", "component": "RectTransform"},
        "feedbackThanks": {"ref": "Canvas/Rate/Body/Thanks"},
        "reviewStarHolder": {"ref": "Canvas/Rate/Body/Stars"},
        "rateUsStarImages": [)" + starRefs + R"(], "starFilledImage": "star_full"},
        {"type": "GooglePlayReviewManager"}]})";
    WriteGame(levels, prisons, objects);
  }
  // Loads as a later load of the run: play starts at once.
  void LoadPlaying() {
    // Has to be set before Load, since the scene looks at it while starting. Tests of a run's
    // first load call Load directly and get the splash.
    UIManager::SplashShown = true;
    Load();
    Frames(1);
  }
  static UIManager& Ui() { return *UIManager::Instance; }
  static AdsManager& Ads() { return *AdsManager::Instance; }
  static PanelManager& PanelOf(const Ref<PanelManager>& p) { return *p; }
  // UIManager holds this panel as a PanelManager; the reward logic is a second component on the
  // same object.
  static LevelCompletePanel& Complete() { return *Ui().LevelCompletePanel->GetComponent<::LevelCompletePanel>(); }
};
