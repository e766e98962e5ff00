/*
 * Exercises the panels by calling their methods as the buttons would: opening, closing and
 * pausing, the moving reward pointer, the two ways to be paid, and the settings screen. The panel
 * and reward tests write the generated scene, load it as a later load of the run and step frames
 * at 60 a second; the settings tests need just a bare object with the component. Time scale,
 * stored preferences and the last interstitial location are shared state, so tests set a known
 * value before the action they check.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/addons/Prefs.h"
#include "game/ui/panels/SettingsPanel.h"
#include "platform/services/Platform.h"
#include "ui_test_support.h"

using AddOns::Prefs;

namespace {

class PanelsTest : public UiFlowTest {};

TEST_F(PanelsTest, OpenAnimatesInAndCloseAlwaysResumesTime) {
  WriteUiGame(3, 0);
  LoadPlaying();
  PanelManager& fail = *Ui().LevelFailPanel;
  // Neither paused nor normal speed, so the next check can pass just when ClosePanel itself sets
  // the scale to 1, even on a closed panel.
  Time::timeScale = 0.25f;
  fail.ClosePanel();  // never opened
  EXPECT_EQ(Time::timeScale, 1);
  fail.OpenPanel();
  fail.OpenPanel();  // idempotent
  EXPECT_TRUE(fail.isActive);
  // No frame has run since OpenPanel: the root takes full size at once, and what animates is the
  // body inside it.
  EXPECT_EQ(fail.transform()->localScale(), Vector3::one);
  Frames(45);
  const Vector3 body = fail.mainPanelParent->transform()->localScale();
  EXPECT_TRUE(body.x == 1 && body.y == 1 && body.z == 1);
  EXPECT_NEAR(fail.blackFadedBg->color.a, 0.3f, 1e-4f);
  fail.ClosePanel();
  Frames(45);  // closeTime + 0.2 s
  EXPECT_FALSE(fail.isActive);
  EXPECT_EQ(fail.transform()->localScale(), Vector3::zero);
  EXPECT_FALSE(fail.blackFadedBg->gameObject()->activeSelf());
  // A closed panel is scaled to zero but its object stays active; it is the background that gets
  // switched off.
  EXPECT_TRUE(fail.gameObject()->activeSelf());
}

TEST_F(PanelsTest, PauseAfterOneSecondAndItsCancel) {
  WriteUiGame(3, 0);
  LoadPlaying();
  PanelManager& menu = *Ui().MainMenuPanel;
  menu.pauseGameDelay = 1;
  menu.OpenPanel();
  // 55 frames are 0.92 s and 65 are 1.08 s, on either side of the one-second delay.
  Frames(55);
  EXPECT_EQ(Time::timeScale, 1);
  Frames(10);
  EXPECT_EQ(Time::timeScale, 0);
  menu.ClosePanel();
  EXPECT_EQ(Time::timeScale, 1);
  menu.OpenPanel();
  Frames(30);
  menu.ClosePanel();
  // The panel closed at 0.5 s; this runs to 1.5 s after opening, well past the moment the pause
  // was due.
  Frames(60);
  EXPECT_EQ(Time::timeScale, 1);  // the pending pause was cancelled
}

TEST_F(PanelsTest, MultiplierZonesAndTheLabelOfThePointer) {
  struct Case {
    float x;
    int coins;
  };
  // Coins are the multiplier times the basic 20. Zone edges are exclusive: 67.9 still gives 10
  // times (200), but 68 drops to 3 times (60), and likewise 349 gives 120 where 350 gives 60. At
  // 220 two zones meet and neither claims the edge.
  for (const Case c : {Case{0, 200}, Case{100, 160}, Case{-300, 120}, Case{400, 60}, Case{68, 60}, Case{-68, 60},
                       Case{220, 60}, Case{350, 60}, Case{67.9f, 200}, Case{349, 120}})
    EXPECT_EQ(LevelCompletePanel::MultiplierAt(c.x) * 20, c.coins) << c.x;
  WriteUiGame(3, 0);
  LoadPlaying();
  Game().LevelCompleted();
  Frames(30);
  LevelCompletePanel& p = Complete();
  EXPECT_EQ(p.basicRewardAmountTxt->text, "20");
  p.pointerRT->SetAnchoredPosition({100, 5});
  Frames(1);
  EXPECT_EQ(p.claimAmountTxt->text, "160");  // written before the move, from where it was
  EXPECT_NE(p.pointerRT->anchoredPosition().x, 100);
}

TEST_F(PanelsTest, PointerReversesAtTheRangeEdge) {
  WriteUiGame(3, 0);
  LoadPlaying();
  Game().LevelCompleted();
  Frames(25);
  LevelCompletePanel& p = Complete();
  ASSERT_TRUE(p.canMove());
  float previous = p.currentMovement();
  int frames = 0;
  // Keeps the position from before the latest step, so the turn can be checked from both sides;
  // the frame limit ends the loop if the pointer never turns.
  while (p.movementDirection() == 1 && frames < 1000) {
    previous = p.currentMovement();
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(p.currentMovement(), 450.0f);  // clamped at the edge, then it turns
  EXPECT_GT(previous, 449.0f - 1.01f);
  EXPECT_EQ(p.pointerRT->anchoredPosition().x, 450.0f);
  Frames(60);
  // 60 frames are one second, so 450 - 60 = 390.
  EXPECT_NEAR(p.currentMovement(), 390, 0.1f);  // 60 units a second back the other way
}

TEST_F(PanelsTest, ContinuePaysTheBasicRewardOnceAndAsksForAnInterstitial) {
  WriteUiGame(3, 0);
  Prefs::SetUserLev(2);
  LoadPlaying();
  Game().LevelCompleted();
  Frames(30);
  int ends = 0;
  // A win adds 1 and a loss 100, so a total of 1 proves exactly one win: a second win would make
  // it 2.
  Game().OnLevelEnd.Add([&](bool won) { ends += won ? 1 : 100; });
  Ads().lastInterCallLocation = kNoCall;
  Complete().OnClick_Continue();
  // The second tap has to change nothing: one level end, one level gained, and 20 coins rather
  // than 40.
  Complete().OnClick_Continue();
  EXPECT_EQ(Ads().lastInterCallLocation, AdCallLocation::LevelEnd);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(Complete().continueBtn->interactable);
  // The level moves on at the tap itself, while the cash is checked after the coin flight.
  EXPECT_EQ(Prefs::UserLev(), 3);
  Frames(140);  // the coins land one by one, then the scene restarts
  EXPECT_EQ(Prefs::UserCash(), 20);
  EXPECT_FALSE(Game().IsGameRunning() && Levels().currLevelNo == 2);
}

TEST_F(PanelsTest, AClaimedRewardPaysTheLabelAndAsksForNoInterstitial) {
  WriteUiGame(3, 0);
  Prefs::SetUserLev(2);
  LoadPlaying();
  Game().LevelCompleted();
  Frames(30);
  LevelCompletePanel& p = Complete();
  p.OnClick_ClaimReward();  // no network has a video: the answer is no
  EXPECT_FALSE(p.isClicked);
  EXPECT_TRUE(p.canMove());
  // RewardOutcome pays what the label says. No frame runs in between, so the moving pointer cannot
  // rewrite the text first.
  p.claimAmountTxt->text = "160";
  Ads().lastInterCallLocation = kNoCall;
  p.RewardOutcome(true);
  EXPECT_TRUE(p.isClicked);
  EXPECT_FALSE(p.canMove());
  EXPECT_FALSE(p.claimBtn->interactable);
  EXPECT_EQ(p.claimBtn->transform()->localScale(), Vector3::one);
  EXPECT_EQ(Ads().lastInterCallLocation, kNoCall);
  EXPECT_EQ(p.currencyCollector->spawnCount, 40);  // 160 in coins of 4
  Frames(140);
  EXPECT_EQ(Prefs::UserCash(), 160);
}

TEST_F(PanelsTest, SwitchesFlipTheirStoredValueAndSprite) {
  GameObject* go = GameObject::Create("Settings");
  auto* settings = go->AddComponent<SettingsPanel>();
  settings->toggleOnSprite = Sprite::Get("on");
  settings->toggleOffSprite = Sprite::Get("off");
  GameObject* b = GameObject::Create("B");
  auto* img = b->AddComponent<Image>();
  using Get = bool (*)();
  struct Case {
    void (SettingsPanel::*toggle)(Image*);
    Get read;
  };
  for (const Case c : {Case{&SettingsPanel::SoundToggle, &Prefs::SoundsToggle}, Case{&SettingsPanel::MusicToggle, &Prefs::MusicToggle},
                       Case{&SettingsPanel::HapticsToggle, &Prefs::HapticsToggle}}) {
    // Each switch starts on; two flips bring it back, so both stored values and both sprites are
    // seen.
    EXPECT_TRUE(c.read());
    (settings->*c.toggle)(img);
    EXPECT_FALSE(c.read());
    EXPECT_EQ(img->sprite, settings->toggleOffSprite);
    (settings->*c.toggle)(img);
    EXPECT_TRUE(c.read());
    EXPECT_EQ(img->sprite, settings->toggleOnSprite);
  }
  EXPECT_TRUE(settings->SoundAllowed);
  EXPECT_TRUE(settings->HapticsAllowed);
}

TEST_F(PanelsTest, FeedbackMailCarriesTheEncodedSubjectAndTheConfiguredAddress) {
  Platform::SetUrlOpener(std::make_unique<RecordingOpener>());
  // The list is static and may still hold links from an earlier test.
  RecordingOpener::opened.clear();
  auto* settings = GameObject::Create("Settings")->AddComponent<SettingsPanel>();
  settings->Feedback();  // no address configured: nothing opens
  EXPECT_TRUE(RecordingOpener::opened.empty());
  settings->supportMail = "help@example.org";
  settings->Feedback();
  ASSERT_EQ(RecordingOpener::opened.size(), 1u);
  EXPECT_EQ(RecordingOpener::opened[0], "mailto:help@example.org?subject=Hangwick%20Feedback&body=");
  // A space becomes %20, not a plus sign, and & = ? are escaped so that they cannot split the mail
  // link's query.
  EXPECT_EQ(SettingsPanel::PercentEncode("a&b=c d?"), "a%26b%3Dc%20d%3F");
  Platform::ResetServices();
}

}  // namespace
