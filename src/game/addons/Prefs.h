#pragma once
// Typed access to the game's persistent settings. Every read and write goes straight to the
// store (no cache), so a value another subsystem writes under the same key is seen at once.
// Booleans are stored as 1/0 and read true only for 1.
#include <array>
#include <string>
#include <string_view>

namespace AddOns {

class Prefs {
 public:
  static int UserCash();  // "Coins"; a negative write is logged and stored as 0
  static void SetUserCash(int value);
  static int HI_UserCash();  // a negative write is logged and stored as 0
  static void SetHI_UserCash(int value);
  static int ABTestAdsIntroductionValue();
  static void SetABTestAdsIntroductionValue(int value);
  static int ABTestAdsIntervalValue();
  static void SetABTestAdsIntervalValue(int value);
  static bool ABTestShowNoInternetValue();
  static void SetABTestShowNoInternetValue(bool value);
  static bool ABTest_ShowNoInternetPanel();
  static void SetABTest_ShowNoInternetPanel(bool value);
  static int AB_InterstitialAdGap();  // writes store at least 25
  static void SetAB_InterstitialAdGap(int value);
  static int AB_InterstitialAdIntroLev();  // writes store at least 1
  static void SetAB_InterstitialAdIntroLev(int value);
  static int UserLev();  // "Level"
  static void SetUserLev(int value);
  static int StageId();
  static void SetStageId(int value);
  static int PreviousLevelPlayed();
  static void SetPreviousLevelPlayed(int value);
  static int TutorialNode();
  static void SetTutorialNode(int value);
  static int ArcadeIdlePlayedCount();
  static void SetArcadeIdlePlayedCount(int value);
  static bool UserReviewed();
  static void SetUserReviewed(bool value);
  static bool SoundsToggle();  // "SoundToggle"
  static void SetSoundsToggle(bool value);
  static bool MusicToggle();
  static void SetMusicToggle(bool value);
  static bool HapticsToggle();
  static void SetHapticsToggle(bool value);
  static int InstallDay();
  static void SetInstallDay(int value);
  static int InterShownCount();
  static void SetInterShownCount(int value);
  static int PlayerCountryIndex();  // -1: no country
  static void SetPlayerCountryIndex(int value);
  static std::string PlayerName();
  static void SetPlayerName(std::string_view value);
  static bool ABTest_Short_Levels();
  static void SetABTest_Short_Levels(bool value);
  static int ABTest_Faster_Unlock_Progression();
  static void SetABTest_Faster_Unlock_Progression(int value);
  static bool ABTest_Random_Color_AdButton();
  static void SetABTest_Random_Color_AdButton(bool value);
  static int CurrentLevelIndexPlaying();  // follows UserLev until first written
  static void SetCurrentLevelIndexPlaying(int value);
  static int PreviousLevelIndexCompleted();
  static void SetPreviousLevelIndexCompleted(int value);
  static int ABTest_AI_Difficulty();  // writes store at least 1
  static void SetABTest_AI_Difficulty(int value);
  static int TotalPlayTime();  // seconds
  static void SetTotalPlayTime(int value);
  static int SessionCount();
  static void SetSessionCount(int value);
  static int ABTestBlockAdsTillLevel();  // "ABTestBlockAds"; writes store at least 0
  static void SetABTestBlockAdsTillLevel(int value);
  // Countdown in seconds: 1..29 reads as 30; once it is 0 or below it stays 0.
  static int RemainingTimeToShow_SwitchToHyperCasualTutorial();
  static void SetRemainingTimeToShow_SwitchToHyperCasualTutorial(int value);

  static const std::array<std::string_view, 263> countryNames;
  static const std::array<std::string_view, 109> RandomPlayerNames;
};

}  // namespace AddOns
