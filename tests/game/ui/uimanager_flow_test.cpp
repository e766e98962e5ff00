/*
 * Drives the UI manager through whole game flows: splash, menu, play, win or loss, skip, ads,
 * coins and the rating prompt. A typical test writes a small game, sets stored preferences, loads
 * it, triggers an outcome and steps frames until a timer or reload has run. Progress sits in the
 * preferences, which carry over a reload, so the tests set them before loading. Those that load
 * several games call World::Reset between them.
 */
#include "game/addons/Prefs.h"
#include "game/addons/PrefsKeys.h"
#include "platform/review/ReviewService.h"
#include "ui_test_support.h"

namespace Keys = AddOns::PrefsKeys;
using AddOns::Prefs;

namespace {

class UiManagerTest : public UiFlowTest {};

TEST_F(UiManagerTest, FirstLoadShowsTheSplashThenTheMenuAndHomeBringsTheMenuBack) {
  WriteUiGame(3, 0);
  Load();
  EXPECT_TRUE(UIManager::SplashShown && UIManager::DisplayingSplashScreen && UIManager::CanShowMM);
  EXPECT_FALSE(Game().IsGameRunning());
  EXPECT_FALSE(Debug::logEnabled);
  Ui().SplashScreenEnded();
  EXPECT_TRUE(Ui().MainMenuPanel->isActive);
  EXPECT_FALSE(Ui().SplashScreenPanel->activeSelf());
  EXPECT_FALSE(UIManager::DisplayingSplashScreen || UIManager::CanShowMM);
  Game().StartGame();  // the play control
  EXPECT_FALSE(Ui().MainMenuPanel->isActive);
  EXPECT_TRUE(Ui().GamePlayPanel->isActive);

  Ui().OnClick_HomeBtn();
  Frames(2);  // reload
  EXPECT_TRUE(Ui().MainMenuPanel->isActive);
  EXPECT_FALSE(Game().IsGameRunning());
  Game().StartGame();
  // Home and Restart both reload, but after Home the game waits in the menu, while after Restart
  // it is already running.
  Ui().Restart();
  Frames(2);
  EXPECT_TRUE(Game().IsGameRunning());  // every other load plays at once
}

TEST_F(UiManagerTest, WonLevelsScheduleThePrisonLevelsAndSkipsCountAsWins) {
  struct Case {
    int level;
    bool skip;
    int specialAfter;
    int levelAfter;
  };
  // Winning level 5 or 10 schedules a prison level; 4 and 9 do not. The user level still goes up
  // by one, so after 5 the prison level is played with 6 already stored.
  for (const Case c : {Case{5, false, 1, 6}, Case{10, false, 1, 11}, Case{4, false, 0, 5}, Case{5, true, 1, 6},
                       Case{10, true, 1, 11}, Case{9, true, 0, 10}}) {
    WriteUiGame(12, 2);
    Prefs::SetUserLev(c.level);
    // An earlier case can leave this flag at 1, which would hide a missing write.
    PlayerPrefs::SetInt(Keys::SpecialLevel, 0);
    LoadPlaying();
    if (c.skip) {
      Game().LevelFailed();
      Ui().SkipLevelOutcome(false);  // no reward: nothing happens
      EXPECT_EQ(Prefs::UserLev(), c.level);
      Ui().SkipLevelOutcome(true);
    } else {
      Game().LevelCompleted();
      Game().LevelEnded(true);
      Ui().Restart();
    }
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::SpecialLevel, 0), c.specialAfter) << c.level;
    EXPECT_EQ(Prefs::UserLev(), c.levelAfter) << c.level;
    if (c.specialAfter) {
      Frames(2);
      EXPECT_TRUE(Levels().isPrisonLevel);  // the next load plays the prison level
    }
    World::Reset();
  }
}

TEST_F(UiManagerTest, PrisonWinsMoveToTheNextPrisonLevelButNotPastTheLast) {
  for (int stored : {0, 2}) {
    WriteUiGame(6, 2);
    Prefs::SetUserLev(6);
    PlayerPrefs::SetInt(Keys::SpecialLevel, 1);
    PlayerPrefs::SetInt(Keys::PrisonLevelNo, stored);
    UIManager::RecordLevelWon(true, 6, 2);
    // The fallback is 1, so a missing key fails the check: the flag has to be stored as 0.
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::SpecialLevel, 1), 0);
    // With 2 passed as the last argument above, a stored 0 becomes 1 and a stored 2 stays 2.
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::PrisonLevelNo, 0), stored == 2 ? 2 : 1);
  }
}

TEST_F(UiManagerTest, WinOpensTheCompletePanelAtPointFourSecondsAndFailAtTwo) {
  WriteUiGame(3, 0);
  LoadPlaying();
  Game().LevelCompleted();
  Frames(20);  // 0.33 s
  EXPECT_FALSE(Ui().LevelCompletePanel->isActive);
  EXPECT_TRUE(Ui().GamePlayPanel->isActive);
  // 27 frames at 60 per second are 0.45 s, just past the 0.4 s delay.
  Frames(7);
  EXPECT_TRUE(Ui().LevelCompletePanel->isActive);
  EXPECT_FALSE(Ui().GamePlayPanel->isActive);

  World::Reset();
  WriteUiGame(3, 0);
  LoadPlaying();
  Game().LevelFailed();
  // 115 frames are 1.92 s and the 10 below make it 2.08 s, so the checks bracket the 2 s delay.
  Frames(115);
  EXPECT_FALSE(Ui().LevelFailPanel->isActive);
  Frames(10);
  EXPECT_TRUE(Ui().LevelFailPanel->isActive);
}

TEST_F(UiManagerTest, ContinuePressedTwiceAsksOnceAndEndsTheLevelOnce) {
  WriteUiGame(3, 0);
  Prefs::SetUserLev(2);
  LoadPlaying();
  Levels().adIntroduction = 1;
  int ends = 0;
  Game().OnLevelEnd.Add([&](bool won) {
    EXPECT_FALSE(won);
    ++ends;
  });
  Game().LevelFailed();
  Ads().lastInterCallLocation = kNoCall;
  Ui().OnClick_Continue();
  EXPECT_EQ(Ads().lastInterCallLocation, AdCallLocation::LevelEnd);
  // Back to the sentinel, so that a second request would show even with the same location.
  Ads().lastInterCallLocation = kNoCall;
  Ui().OnClick_Continue();
  EXPECT_EQ(Ads().lastInterCallLocation, kNoCall);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Prefs::UserLev(), 2);  // a loss keeps the level
}

TEST_F(UiManagerTest, InterstitialOnlyPastTheIntroductionLevel) {
  // The threshold is exclusive: at level 3 no ad is requested, at 4 the retry requests one.
  for (int level : {3, 4}) {
    WriteUiGame(5, 0);
    Prefs::SetUserLev(level);
    LoadPlaying();
    Levels().adIntroduction = 3;
    Ads().lastInterCallLocation = kNoCall;
    Ui().OnClick_RetryLevel();
    EXPECT_EQ(Ads().lastInterCallLocation, level == 3 ? kNoCall : AdCallLocation::Retry) << level;
    World::Reset();
  }
}

TEST_F(UiManagerTest, TenCoinsInQuickSuccessionAddUpAndPopTheIcons) {
  WriteUiGame(3, 0);
  Prefs::SetUserCash(7);
  LoadPlaying();
  // No frame passes between the calls, so the pops overlap. Cash is 7 + 10 * 5 = 57 at once, and
  // the icon must still return to exactly its normal size.
  for (int i = 0; i < 10; ++i) Ui().UpdateCoinsAmount(5);
  EXPECT_EQ(Prefs::UserCash(), 57);
  EXPECT_EQ(Ui().mainMenuCoinsTxt->text, "57");
  EXPECT_EQ(Ui().levelFailCoinsTxt->text, "57");
  Frames(2);
  EXPECT_GT(Ui().mainMenuCoinsRT->transform()->localScale().x, 1.0f);
  Frames(10);
  EXPECT_EQ(Ui().mainMenuCoinsRT->transform()->localScale(), Vector3::one);
  EXPECT_FALSE(Ui().isCoinPoping);
}

class CountingReview : public ReviewService {
 public:
  // Static because the service takes over the instance; the tests count through the class. The
  // values last from test to test, so each user resets the counters first.
  static inline int requests = 0, launches = 0;
  static inline int error = 0;
  void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, int)> done) override {
    ++requests;
    if (error)
      done(std::nullopt, error);
    else
      done(ReviewInfo{1}, 0);
  }
  void LaunchReviewFlow(const ReviewInfo&, std::function<void(int)> done) override {
    ++launches;
    done(0);
  }
};

TEST_F(UiManagerTest, RateUsAsksAtLevelSeventeenUntilRatedThenThanksOrTheStore) {
  ReviewService::Set(std::make_unique<CountingReview>());
  CountingReview::requests = CountingReview::launches = 0;
  for (int stars : {3, 5}) {
    // Wipes the rating stored by the three-star pass, which would otherwise keep the panel closed
    // in the five-star pass.
    PlayerPrefs::DeleteAll();
    WriteUiGame(20, 0);
    Prefs::SetUserLev(17);
    for (int load = 0; load < 2; ++load) {
      LoadPlaying();
      EXPECT_TRUE(Ui().userReviewPanel->isActive);
      World::Reset();
    }
    LoadPlaying();
    Ui().RateUs(stars);
    EXPECT_TRUE(Prefs::UserReviewed());
    EXPECT_EQ(Ui().rateUsStarImages[stars - 1]->sprite, Ui().starFilledImage);
    // The fifth star is filled exactly when five were given: for 3 this compares false with true,
    // for 5 true with false.
    EXPECT_NE(Ui().rateUsStarImages[4]->sprite == Ui().starFilledImage, stars < 5);
    // 55 frames are 0.92 s and 65 are 1.08 s, so the outcome is due about a second after the
    // rating.
    Frames(55);
    EXPECT_FALSE(Ui().feedbackThanks->activeSelf());
    EXPECT_EQ(CountingReview::launches, 0);
    Frames(10);
    if (stars == 3) {
      EXPECT_TRUE(Ui().feedbackThanks->activeSelf());
      EXPECT_FALSE(Ui().reviewStarHolder->activeSelf());
      EXPECT_TRUE(Ui().userReviewPanel->isActive);
    } else {
      EXPECT_EQ(CountingReview::launches, 1);
      EXPECT_FALSE(Ui().userReviewPanel->isActive);
    }
    World::Reset();
    LoadPlaying();
    EXPECT_FALSE(Ui().userReviewPanel->isActive);  // never asks again
    World::Reset();
  }
  EXPECT_FALSE(UIManager::IsReviewLevel(8));
  EXPECT_TRUE(UIManager::IsReviewLevel(27));
  ReviewService::Set(nullptr);
}

TEST_F(UiManagerTest, AReviewRequestErrorEndsSilently) {
  ReviewService::Set(std::make_unique<CountingReview>());
  CountingReview::requests = CountingReview::launches = 0;
  // A nonzero error makes the fake answer without review info, so there is nothing to launch. It
  // is set back to 0 below because it is static.
  CountingReview::error = 3;
  WriteUiGame(3, 0);
  LoadPlaying();
  auto* review = Ui().GetComponent<GooglePlayReviewManager>();
  review->PopUpReview();
  Frames(3);
  EXPECT_EQ(CountingReview::requests, 1);
  EXPECT_EQ(CountingReview::launches, 0);
  CountingReview::error = 0;
  ReviewService::Set(nullptr);
}

}  // namespace
