#pragma once
// Every key the game keeps in the persistent store, spelt once. Each constant is named after its
// key text, so a misspelt key stands out next to its name.
#include <string>

namespace AddOns::PrefsKeys {

// Settings reached through Prefs.
constexpr const char* Coins = "Coins";
constexpr const char* HI_UserCash = "HI_UserCash";
constexpr const char* ABTestAdsIntroduction = "ABTestAdsIntroduction";
constexpr const char* ABTestAdsInterval = "ABTestAdsInterval";
constexpr const char* ABTestShowNoInternet = "ABTestShowNoInternet";
constexpr const char* ABTest_ShowNoInternetPanel = "ABTest_ShowNoInternetPanel";
constexpr const char* AB_InterstitialAdGap = "AB_InterstitialAdGap";
constexpr const char* AB_InterstitialAdIntroLev = "AB_InterstitialAdIntroLev";
constexpr const char* Level = "Level";
constexpr const char* StageId = "StageId";
constexpr const char* PreviousLevelPlayed = "PreviousLevelPlayed";
constexpr const char* TutorialNode = "TutorialNode";
constexpr const char* ArcadeIdlePlayedCount = "ArcadeIdlePlayedCount";
constexpr const char* UserReviewed = "UserReviewed";
constexpr const char* SoundToggle = "SoundToggle";
constexpr const char* MusicToggle = "MusicToggle";
constexpr const char* HapticsToggle = "HapticsToggle";
constexpr const char* InstallDay = "InstallDay";
constexpr const char* InterShownCount = "InterShownCount";
constexpr const char* PlayerCountryIndex = "PlayerCountryIndex";
constexpr const char* PlayerName = "PlayerName";
constexpr const char* ABTest_Short_Levels = "ABTest_Short_Levels";
constexpr const char* ABTest_Faster_Unlock_Progression = "ABTest_Faster_Unlock_Progression";
constexpr const char* ABTest_Random_Color_AdButton = "ABTest_Random_Color_AdButton";
constexpr const char* CurrentLevelIndexPlaying = "CurrentLevelIndexPlaying";
constexpr const char* PreviousLevelIndexCompleted = "PreviousLevelIndexCompleted";
constexpr const char* ABTest_AI_Difficulty = "ABTest_AI_Difficulty";
constexpr const char* TotalPlayTime = "TotalPlayTime";  // also the analytics counters'
constexpr const char* SessionCount = "SessionCount";    // also the analytics counters'
constexpr const char* ABTestBlockAds = "ABTestBlockAds";
constexpr const char* RemainingTimeToShow_SwitchToHyperCasualTutorial =
    "RemainingTimeToShow_SwitchToHyperCasualTutorial";

// Keys other subsystems read and write through the store themselves (integers unless noted).
constexpr const char* PrisonLevelNo = "PrisonLevelNo";  // 0-based index of the next prison level
constexpr const char* SpecialLevel = "SpecialLevel";    // 1: the next level is a prison level
constexpr const char* selectedSkinIndex = "selectedSkinIndex";
constexpr const char* SelectedRopeIndex = "SelectedRopeIndex";
constexpr const char* SkinsUnlocked = "SkinsUnlocked";
constexpr const char* RopesUnlocked = "RopesUnlocked";
constexpr const char* Skin0 = "Skin0";
constexpr const char* Rope0 = "Rope0";
constexpr const char* SkinPrefix = "Skin";  // + index: 1 when that skin is unlocked
constexpr const char* RopePrefix = "Rope";  // + index: 1 when that rope is unlocked
constexpr const char* progressionPercentPrefix = "progressionPercent";          // + skin index
constexpr const char* progressionRopePercentPrefix = "progressionRopePercent";  // + rope index
constexpr const char* IsNotEuorup = "IsNotEuorup";
constexpr const char* AlwaysInitializeAdmob = "AlwaysInitializeAdmob";
constexpr const char* isFirstImpressionDone = "isFirstImpressionDone";
constexpr const char* ShowAppOpenAfterwards = "ShowAppOpenAfterwards";  // presence only
// presence only
constexpr const char* FirstTime_VL_EventsTrackerRun = "FirstTime_VL_EventsTrackerRun";
constexpr const char* InstallSource = "InstallSource";  // text, "undefined" when absent
constexpr const char* UserTransactionCountSoFar = "UserTransactionCountSoFar";
constexpr const char* PrivacyPolicyAccepted = "PrivacyPolicyAccepted";  // presence only

// Indexed keys: the prefix followed by the index in decimal ("Skin3", "progressionRopePercent2").
inline std::string SkinKey(int index) { return SkinPrefix + std::to_string(index); }
inline std::string RopeKey(int index) { return RopePrefix + std::to_string(index); }
inline std::string ProgressionPercentKey(int skinIndex) {
  return progressionPercentPrefix + std::to_string(skinIndex);
}
inline std::string ProgressionRopePercentKey(int ropeIndex) {
  return progressionRopePercentPrefix + std::to_string(ropeIndex);
}

}  // namespace AddOns::PrefsKeys
