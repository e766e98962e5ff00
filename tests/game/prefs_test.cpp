/*
 * Checks the Prefs accessors against PlayerPrefs, the key-value store beneath them: defaults, key
 * names, limits and fixed word lists. Most tests walk a table of cases, writing through one of the
 * two classes and reading through the other, so that a wrong key, a cached value or a misplaced
 * limit shows up. The fixture gives each test an empty in-memory store and collects what Debugger
 * logs, which lets a test demand silence as well as a certain error. The word lists need neither,
 * so their test runs without the fixture.
 */
#include "game/addons/Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/addons/Debugger.h"
#include "platform/store/PlayerPrefs.h"

using AddOns::Debugger;
using AddOns::Prefs;

namespace {

using Read = std::variant<int, bool, std::string>;
using Line = std::pair<Debugger::Level, std::string>;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseMemory();  // a fresh install
    // The sink captures this fixture, so TearDown must put the previous one back before the object
    // is destroyed; otherwise a later log line would reach a dead object.
    previousSink_ = Debugger::SetSink([this](Debugger::Level level, const std::string& line) {
      lines_.emplace_back(level, line);
    });
  }
  void TearDown() override {
    Debugger::SetSink(previousSink_);
    // The store is shared by the whole process; emptying it keeps these values from the tests that
    // follow.
    PlayerPrefs::UseMemory();
  }
  // Everything logged since SetUp, in order, with its level. A test with several cases clears it
  // between them.
  std::vector<Line> lines_;

 private:
  Debugger::Sink previousSink_;
};

// Fills the first two fields of a case: READ(UserLev) becomes "UserLev" and a lambda that calls
// Prefs::UserLev(). Wrapping the result in Read lets int, bool and string properties share one
// table.
#define READ(p) #p, [] { return Read(Prefs::p()); }

TEST_F(PrefsTest, AFreshInstallReadsEveryDefault) {
  struct Case {
    const char* property;
    std::function<Read()> read;
    Read expected;
  };
  // Comparing variants also compares the type they hold: a property that returned int 0 would not
  // equal an expected false. The player name is spelled as std::string to pick that alternative
  // explicitly.
  const std::vector<Case> cases = {
      {READ(UserCash), 0},
      {READ(HI_UserCash), 0},
      {READ(ABTestAdsIntroductionValue), 0},
      {READ(ABTestAdsIntervalValue), 0},
      {READ(ABTestShowNoInternetValue), false},
      {READ(ABTest_ShowNoInternetPanel), true},
      {READ(AB_InterstitialAdGap), 25},
      {READ(AB_InterstitialAdIntroLev), 1},
      {READ(UserLev), 1},
      {READ(StageId), 1},
      {READ(PreviousLevelPlayed), 1},
      {READ(TutorialNode), 0},
      {READ(ArcadeIdlePlayedCount), 0},
      {READ(UserReviewed), false},
      {READ(SoundsToggle), true},
      {READ(MusicToggle), true},
      {READ(HapticsToggle), true},
      {READ(InstallDay), 0},
      {READ(InterShownCount), 0},
      {READ(PlayerCountryIndex), -1},
      {READ(PlayerName), std::string("You")},
      {READ(ABTest_Short_Levels), false},
      {READ(ABTest_Faster_Unlock_Progression), 0},
      {READ(ABTest_Random_Color_AdButton), false},
      {READ(CurrentLevelIndexPlaying), 1},
      {READ(PreviousLevelIndexCompleted), 0},
      {READ(ABTest_AI_Difficulty), 1},
      {READ(TotalPlayTime), 0},
      {READ(SessionCount), 0},
      {READ(ABTestBlockAdsTillLevel), 0},
      {READ(RemainingTimeToShow_SwitchToHyperCasualTutorial), 300},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.property;
  // Falling back to a default is normal and must not be logged.
  EXPECT_TRUE(lines_.empty());
}

// Each property against its key, in both directions, with nothing cached in between.
TEST_F(PrefsTest, EveryPropertyIsBoundToItsKeyWithoutCaching) {
  // Both kinds of property are written through an int, and the boolean field picks which checks
  // the loop makes. The key is given separately because it may differ from the property name:
  // UserCash is stored as "Coins" and UserLev as "Level".
  struct Case {
    const char* property;
    std::function<void(int)> write;
    std::function<Read()> read;
    const char* key;
    bool boolean;
  };
  // clang-format off
#define INT_PROP(p, key) \
  {#p, [](int v) { Prefs::Set##p(v); }, [] { return Read(Prefs::p()); }, key, false}
// Turns the int into a bool before calling the setter. The ## joins the name, so
// BOOL_PROP(MusicToggle, ...) calls Prefs::SetMusicToggle.
#define BOOL_PROP(p, key) \
  {#p, [](int v) { Prefs::Set##p(v != 0); }, [] { return Read(Prefs::p()); }, key, true}
  // clang-format on
  const std::vector<Case> cases = {
      INT_PROP(UserCash, "Coins"),
      INT_PROP(HI_UserCash, "HI_UserCash"),
      INT_PROP(ABTestAdsIntroductionValue, "ABTestAdsIntroduction"),
      INT_PROP(ABTestAdsIntervalValue, "ABTestAdsInterval"),
      BOOL_PROP(ABTestShowNoInternetValue, "ABTestShowNoInternet"),
      BOOL_PROP(ABTest_ShowNoInternetPanel, "ABTest_ShowNoInternetPanel"),
      INT_PROP(AB_InterstitialAdGap, "AB_InterstitialAdGap"),
      INT_PROP(AB_InterstitialAdIntroLev, "AB_InterstitialAdIntroLev"),
      INT_PROP(UserLev, "Level"),
      INT_PROP(StageId, "StageId"),
      INT_PROP(PreviousLevelPlayed, "PreviousLevelPlayed"),
      INT_PROP(TutorialNode, "TutorialNode"),
      INT_PROP(ArcadeIdlePlayedCount, "ArcadeIdlePlayedCount"),
      BOOL_PROP(UserReviewed, "UserReviewed"),
      BOOL_PROP(SoundsToggle, "SoundToggle"),
      BOOL_PROP(MusicToggle, "MusicToggle"),
      BOOL_PROP(HapticsToggle, "HapticsToggle"),
      INT_PROP(InstallDay, "InstallDay"),
      INT_PROP(InterShownCount, "InterShownCount"),
      INT_PROP(PlayerCountryIndex, "PlayerCountryIndex"),
      BOOL_PROP(ABTest_Short_Levels, "ABTest_Short_Levels"),
      INT_PROP(ABTest_Faster_Unlock_Progression, "ABTest_Faster_Unlock_Progression"),
      BOOL_PROP(ABTest_Random_Color_AdButton, "ABTest_Random_Color_AdButton"),
      INT_PROP(CurrentLevelIndexPlaying, "CurrentLevelIndexPlaying"),
      INT_PROP(PreviousLevelIndexCompleted, "PreviousLevelIndexCompleted"),
      INT_PROP(ABTest_AI_Difficulty, "ABTest_AI_Difficulty"),
      INT_PROP(TotalPlayTime, "TotalPlayTime"),
      INT_PROP(SessionCount, "SessionCount"),
      INT_PROP(ABTestBlockAdsTillLevel, "ABTestBlockAds"),
      INT_PROP(RemainingTimeToShow_SwitchToHyperCasualTutorial,
               "RemainingTimeToShow_SwitchToHyperCasualTutorial"),
  };
#undef INT_PROP
#undef BOOL_PROP
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    if (c.boolean) {
      // Goes through a change in both directions. The fallback of -9 is neither 0 nor 1, so a
      // value written under another key can't pass.
      for (bool value : {true, false, true}) {
        c.write(value);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -9), value ? 1 : 0);
      }
      // The last write through the property was true. Putting 0 straight into the store shows that
      // the read goes there and doesn't return a remembered value.
      PlayerPrefs::SetInt(c.key, 0);
      EXPECT_EQ(c.read(), Read(false));
      PlayerPrefs::SetInt(c.key, 1);
      EXPECT_EQ(c.read(), Read(true));
      for (int other : {2, -1, 100}) {  // only 1 is true
        PlayerPrefs::SetInt(c.key, other);
        EXPECT_EQ(c.read(), Read(false)) << other;
      }
    } else {
      // The largest limits are 25 for writing the ad gap and 30 for reading the tutorial
      // countdown, so 41 and 57 come through unchanged for every int property.
      c.write(41);  // above every lower bound
      EXPECT_EQ(PlayerPrefs::GetInt(c.key, -9), 41);
      PlayerPrefs::SetInt(c.key, 57);
      EXPECT_EQ(c.read(), Read(57));
    }
  }

  // The one string property is checked by hand, since the table only writes ints.
  Prefs::SetPlayerName("Zed");
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Zed");
  PlayerPrefs::SetString("PlayerName", "O'Neil");
  EXPECT_EQ(Prefs::PlayerName(), "O'Neil");
  EXPECT_TRUE(lines_.empty());
}

TEST_F(PrefsTest, WritesApplyTheCashGuardAndLowerBounds) {
  struct Case {
    const char* property;
    std::function<void(int)> write;
    const char* key;
    int written;
    int stored;
    // Null, also the default when a case leaves it out, means that nothing may be logged.
    const char* error = nullptr;  // composed error line
  };
  // Values below a limit are raised to it: an ad gap of 10 is stored as 25, while 40 stays 40.
  // Only the two cash properties log an error when they replace a negative value with 0; the
  // others do it silently. InterShownCount has no limit and keeps -8.
  const std::vector<Case> cases = {
      {"UserCash", Prefs::SetUserCash, "Coins", -5, 0, "Cash unexpectedly negative"},
      {"UserCash", Prefs::SetUserCash, "Coins", 0, 0, nullptr},
      {"UserCash", Prefs::SetUserCash, "Coins", 17, 17, nullptr},
      {"HI_UserCash", Prefs::SetHI_UserCash, "HI_UserCash", -1, 0,
       "HI_UserCash unexpectedly negative"},
      {"HI_UserCash", Prefs::SetHI_UserCash, "HI_UserCash", 3, 3, nullptr},
      {"AB_InterstitialAdGap", Prefs::SetAB_InterstitialAdGap, "AB_InterstitialAdGap", 10, 25},
      {"AB_InterstitialAdGap", Prefs::SetAB_InterstitialAdGap, "AB_InterstitialAdGap", 25, 25},
      {"AB_InterstitialAdGap", Prefs::SetAB_InterstitialAdGap, "AB_InterstitialAdGap", 40, 40},
      {"AB_InterstitialAdIntroLev", Prefs::SetAB_InterstitialAdIntroLev,
       "AB_InterstitialAdIntroLev", -7, 1},
      {"AB_InterstitialAdIntroLev", Prefs::SetAB_InterstitialAdIntroLev,
       "AB_InterstitialAdIntroLev", 3, 3},
      {"ABTest_AI_Difficulty", Prefs::SetABTest_AI_Difficulty, "ABTest_AI_Difficulty", 0, 1},
      {"ABTest_AI_Difficulty", Prefs::SetABTest_AI_Difficulty, "ABTest_AI_Difficulty", 2, 2},
      {"ABTestBlockAdsTillLevel", Prefs::SetABTestBlockAdsTillLevel, "ABTestBlockAds", -3, 0},
      {"ABTestBlockAdsTillLevel", Prefs::SetABTestBlockAdsTillLevel, "ABTestBlockAds", 5, 5},
      {"InterShownCount (no bound)", Prefs::SetInterShownCount, "InterShownCount", -8, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.property << " <- " << c.written);
    lines_.clear();
    // No case expects 999, so a setter that stored nothing is noticed, even where the expected
    // value equals the property's default.
    PlayerPrefs::SetInt(c.key, 999);
    c.write(c.written);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -99), c.stored);
    if (c.error)
      EXPECT_EQ(lines_, (std::vector<Line>{{Debugger::Level::Error, c.error}}));
    else
      EXPECT_TRUE(lines_.empty());
  }

  // Bounds apply to writes only: values put in the store some other way read as they are.
  PlayerPrefs::SetInt("AB_InterstitialAdGap", 3);
  PlayerPrefs::SetInt("Coins", -20);
  EXPECT_EQ(Prefs::AB_InterstitialAdGap(), 3);
  EXPECT_EQ(Prefs::UserCash(), -20);
}

TEST_F(PrefsTest, TheTutorialCountdownReadsAtLeastThirtyAndStaysAtZero) {
  const char* key = "RemainingTimeToShow_SwitchToHyperCasualTutorial";
  struct ReadCase {
    std::optional<int> stored;
    int reads;
  };
  // Reading gives 300 when nothing is stored and lifts 1 to 29 up to 30. Zero and negative values
  // come back as they are, so a finished countdown isn't brought back to 30.
  for (const ReadCase& c :
       {ReadCase{std::nullopt, 300}, ReadCase{12, 30}, ReadCase{1, 30}, ReadCase{29, 30},
        ReadCase{30, 30}, ReadCase{31, 31}, ReadCase{0, 0}, ReadCase{-4, -4}}) {
    // An empty optional removes the key, which is the only way to reach the default; storing some
    // number would not do.
    c.stored ? PlayerPrefs::SetInt(key, *c.stored) : PlayerPrefs::DeleteKey(key);
    EXPECT_EQ(Prefs::RemainingTimeToShow_SwitchToHyperCasualTutorial(), c.reads)
        << "stored " << c.stored.value_or(-999);
  }

  struct WriteCase {
    std::optional<int> stored;
    int written;
    int storedAfter;
  };
  // Once the stored value is 0 or less, writing 300 leaves 0, so the countdown can't be restarted;
  // even -1 turns into 0. From a positive or absent value the number is stored unchanged: 5 is
  // kept as 5, although it would read as 30, and -10 is kept too.
  for (const WriteCase& c :
       {WriteCase{std::nullopt, 100, 100}, WriteCase{12, 5, 5}, WriteCase{1, 0, 0},
        WriteCase{0, 300, 0}, WriteCase{-1, 300, 0}, WriteCase{45, -10, -10}}) {
    c.stored ? PlayerPrefs::SetInt(key, *c.stored) : PlayerPrefs::DeleteKey(key);
    Prefs::SetRemainingTimeToShow_SwitchToHyperCasualTutorial(c.written);
    // The store is read directly, because the property would lift small values to 30 and hide what
    // was written.
    EXPECT_EQ(PlayerPrefs::GetInt(key, -999), c.storedAfter)
        << "stored " << c.stored.value_or(-999) << ", wrote " << c.written;
  }
}

TEST_F(PrefsTest, CurrentLevelIndexPlayingFollowsTheLevelUntilWritten) {
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 1);
  Prefs::SetUserLev(7);
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 7);
  // The default is looked up at each read, so a change that bypasses SetUserLev is followed as
  // well.
  PlayerPrefs::SetInt("Level", 12);  // written directly, as the level flow does
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 12);
  // From here the property has a value of its own, and raising the level to 9 no longer affects
  // it.
  Prefs::SetCurrentLevelIndexPlaying(3);
  Prefs::SetUserLev(9);
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 3);
}

TEST(PrefsTables, HoldTheWordListsInOrder) {
  // Accepts any non-empty word without capitals, so digits, spaces and hyphens pass, as in "bhutan
  // 1". The unsigned char matters: std::isupper is undefined for negative values, which a plain
  // char may hold.
  auto lowerCase = [](std::string_view s) {
    return !s.empty() &&
           std::none_of(s.begin(), s.end(), [](unsigned char ch) { return std::isupper(ch); });
  };
  EXPECT_TRUE(std::all_of(Prefs::countryNames.begin(), Prefs::countryNames.end(), lowerCase));
  EXPECT_TRUE(
      std::all_of(Prefs::RandomPlayerNames.begin(), Prefs::RandomPlayerNames.end(), lowerCase));

  // Samples from the start to index 262 pin both position and exact spelling. Adding or removing
  // an entry shifts those after it, and correcting one of these spellings fails here too.
  const std::vector<std::pair<int, std::string_view>> countries = {{0, "abkhazia"},
                                                                   {29, "bhutan 1"},
                                                                   {104, "hong-kong"},
                                                                   {169, "northen cyprus"},
                                                                   {190, "republic of poland"},
                                                                   {252, "uzbekistn"},
                                                                   {262, "zimbabwe"}};
  for (const auto& [index, name] : countries) EXPECT_EQ(Prefs::countryNames[index], name) << index;

  // "zephyrus" is expected at both 73 and 104: the list holds repeats, and they keep their places.
  const std::vector<std::pair<int, std::string_view>> names = {
      {0, "zephyr"}, {59, "acel"}, {73, "zephyrus"}, {104, "zephyrus"}, {108, "jareth"}};
  for (const auto& [index, name] : names) EXPECT_EQ(Prefs::RandomPlayerNames[index], name) << index;

  // Counts over the whole list, so dropping the duplicates would fail: "zephyrus" must occur three
  // times, "aria" just once.
  const std::vector<std::pair<std::string_view, int>> repeats = {
      {"zephyra", 2},  {"zephyrine", 2}, {"maelis", 2}, {"zephyrus", 3},
      {"leocadia", 2}, {"fiora", 2},     {"aria", 1}};
  for (const auto& [name, count] : repeats)
    EXPECT_EQ(std::count(Prefs::RandomPlayerNames.begin(), Prefs::RandomPlayerNames.end(), name),
              count)
        << name;
}

}  // namespace
