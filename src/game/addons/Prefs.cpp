/*
 * Maps each setting to a key, a default and, for some, a limit on what may be written. The
 * accessors go through a few small helpers that call PlayerPrefs, so no state is held here.
 * Defaults are supplied on reading and are not stored, which means changing one affects every
 * player who has no value under that key. Limits are mostly applied on writing, so a number put in
 * the store by other means is returned as it is.
 */
#include "game/addons/Prefs.h"

#include <algorithm>

#include "game/addons/Debugger.h"
#include "game/addons/PrefsKeys.h"
#include "platform/store/PlayerPrefs.h"

namespace AddOns {
namespace {

namespace Keys = PrefsKeys;

int ReadInt(const char* key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); }
void WriteInt(const char* key, int value) { PlayerPrefs::SetInt(key, value); }
// Only 1 is true: any other stored number (say a 2 written by hand) reads false.
bool ReadBool(const char* key, bool defaultValue) {
  // The default is passed as 1 or 0 so that one comparison settles both a stored and an absent
  // value.
  return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
void WriteBool(const char* key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

// Writing -5 logs the message and stores 0. Debugger prints nothing unless it is enabled or has a
// sink, so by default the correction goes unnoticed.
void WriteCash(const char* key, int value, const char* negativeError) {
  if (value < 0) {
    Debugger::LogError(negativeError);
    value = 0;
  }
  WriteInt(key, value);
}

}  // namespace

// The read is not limited: a negative number already in the store comes back negative.
int Prefs::UserCash() { return ReadInt(Keys::Coins, 0); }
void Prefs::SetUserCash(int value) { WriteCash(Keys::Coins, value, "Cash unexpectedly negative"); }
int Prefs::HI_UserCash() { return ReadInt(Keys::HI_UserCash, 0); }
void Prefs::SetHI_UserCash(int value) {
  WriteCash(Keys::HI_UserCash, value, "HI_UserCash unexpectedly negative");
}

int Prefs::ABTestAdsIntroductionValue() { return ReadInt(Keys::ABTestAdsIntroduction, 0); }
void Prefs::SetABTestAdsIntroductionValue(int value) {
  WriteInt(Keys::ABTestAdsIntroduction, value);
}
int Prefs::ABTestAdsIntervalValue() { return ReadInt(Keys::ABTestAdsInterval, 0); }
void Prefs::SetABTestAdsIntervalValue(int value) { WriteInt(Keys::ABTestAdsInterval, value); }
// This setting and ABTest_ShowNoInternetPanel use separate keys with opposite defaults, so writing
// one leaves the other alone.
bool Prefs::ABTestShowNoInternetValue() { return ReadBool(Keys::ABTestShowNoInternet, false); }
void Prefs::SetABTestShowNoInternetValue(bool value) {
  WriteBool(Keys::ABTestShowNoInternet, value);
}
bool Prefs::ABTest_ShowNoInternetPanel() {
  return ReadBool(Keys::ABTest_ShowNoInternetPanel, true);
}
void Prefs::SetABTest_ShowNoInternetPanel(bool value) {
  WriteBool(Keys::ABTest_ShowNoInternetPanel, value);
}

// The default equals the lower limit of the setter, so an unset gap and the smallest writable gap
// read the same. Keep the two numbers in step.
int Prefs::AB_InterstitialAdGap() { return ReadInt(Keys::AB_InterstitialAdGap, 25); }
void Prefs::SetAB_InterstitialAdGap(int value) {
  // Writing 10 stores 25, and writing 40 stores 40.
  WriteInt(Keys::AB_InterstitialAdGap, std::max(value, 25));
}
int Prefs::AB_InterstitialAdIntroLev() { return ReadInt(Keys::AB_InterstitialAdIntroLev, 1); }
// Zero and negative levels are stored as 1, which is also the default.
void Prefs::SetAB_InterstitialAdIntroLev(int value) {
  WriteInt(Keys::AB_InterstitialAdIntroLev, std::max(value, 1));
}

// Levels and stages start at 1 when nothing is stored; these setters do not check the range.
int Prefs::UserLev() { return ReadInt(Keys::Level, 1); }
void Prefs::SetUserLev(int value) { WriteInt(Keys::Level, value); }
int Prefs::StageId() { return ReadInt(Keys::StageId, 1); }
void Prefs::SetStageId(int value) { WriteInt(Keys::StageId, value); }
int Prefs::PreviousLevelPlayed() { return ReadInt(Keys::PreviousLevelPlayed, 1); }
void Prefs::SetPreviousLevelPlayed(int value) { WriteInt(Keys::PreviousLevelPlayed, value); }
// Progress and play counts start at 0, unlike the level numbers above.
int Prefs::TutorialNode() { return ReadInt(Keys::TutorialNode, 0); }
void Prefs::SetTutorialNode(int value) { WriteInt(Keys::TutorialNode, value); }
int Prefs::ArcadeIdlePlayedCount() { return ReadInt(Keys::ArcadeIdlePlayedCount, 0); }
void Prefs::SetArcadeIdlePlayedCount(int value) { WriteInt(Keys::ArcadeIdlePlayedCount, value); }

bool Prefs::UserReviewed() { return ReadBool(Keys::UserReviewed, false); }
void Prefs::SetUserReviewed(bool value) { WriteBool(Keys::UserReviewed, value); }
// Sound, music and haptics are on until a value is written. A stored number other than 1 turns
// them off, even though the default is on.
bool Prefs::SoundsToggle() { return ReadBool(Keys::SoundToggle, true); }
void Prefs::SetSoundsToggle(bool value) { WriteBool(Keys::SoundToggle, value); }
bool Prefs::MusicToggle() { return ReadBool(Keys::MusicToggle, true); }
void Prefs::SetMusicToggle(bool value) { WriteBool(Keys::MusicToggle, value); }
bool Prefs::HapticsToggle() { return ReadBool(Keys::HapticsToggle, true); }
void Prefs::SetHapticsToggle(bool value) { WriteBool(Keys::HapticsToggle, value); }

int Prefs::InstallDay() { return ReadInt(Keys::InstallDay, 0); }
void Prefs::SetInstallDay(int value) { WriteInt(Keys::InstallDay, value); }
int Prefs::InterShownCount() { return ReadInt(Keys::InterShownCount, 0); }
void Prefs::SetInterShownCount(int value) { WriteInt(Keys::InterShownCount, value); }
// The default is -1 because 0 is a usable index.
int Prefs::PlayerCountryIndex() { return ReadInt(Keys::PlayerCountryIndex, -1); }
void Prefs::SetPlayerCountryIndex(int value) { WriteInt(Keys::PlayerCountryIndex, value); }
// "You" is returned only as a default and is not saved, so a player who never chose a name has no
// stored one.
std::string Prefs::PlayerName() { return PlayerPrefs::GetString(Keys::PlayerName, "You"); }
void Prefs::SetPlayerName(std::string_view value) {
  PlayerPrefs::SetString(Keys::PlayerName, value);
}

bool Prefs::ABTest_Short_Levels() { return ReadBool(Keys::ABTest_Short_Levels, false); }
void Prefs::SetABTest_Short_Levels(bool value) { WriteBool(Keys::ABTest_Short_Levels, value); }
int Prefs::ABTest_Faster_Unlock_Progression() {
  return ReadInt(Keys::ABTest_Faster_Unlock_Progression, 0);
}
void Prefs::SetABTest_Faster_Unlock_Progression(int value) {
  WriteInt(Keys::ABTest_Faster_Unlock_Progression, value);
}
bool Prefs::ABTest_Random_Color_AdButton() {
  return ReadBool(Keys::ABTest_Random_Color_AdButton, false);
}
void Prefs::SetABTest_Random_Color_AdButton(bool value) {
  WriteBool(Keys::ABTest_Random_Color_AdButton, value);
}

// The default is itself a read of UserLev, made on every call. With nothing stored here and a
// level of 7 this returns 7, and 8 once the level rises. After a write of 3 it returns 3 whatever
// the level does.
int Prefs::CurrentLevelIndexPlaying() { return ReadInt(Keys::CurrentLevelIndexPlaying, UserLev()); }
void Prefs::SetCurrentLevelIndexPlaying(int value) {
  WriteInt(Keys::CurrentLevelIndexPlaying, value);
}
// Starts at 0, below the first level, so "none completed" differs from "level 1 completed";
// PreviousLevelPlayed starts at 1 instead.
int Prefs::PreviousLevelIndexCompleted() { return ReadInt(Keys::PreviousLevelIndexCompleted, 0); }
void Prefs::SetPreviousLevelIndexCompleted(int value) {
  WriteInt(Keys::PreviousLevelIndexCompleted, value);
}
int Prefs::ABTest_AI_Difficulty() { return ReadInt(Keys::ABTest_AI_Difficulty, 1); }
void Prefs::SetABTest_AI_Difficulty(int value) {
  // Zero and negative difficulties become 1; there is no upper limit.
  WriteInt(Keys::ABTest_AI_Difficulty, std::max(value, 1));
}
int Prefs::TotalPlayTime() { return ReadInt(Keys::TotalPlayTime, 0); }
void Prefs::SetTotalPlayTime(int value) { WriteInt(Keys::TotalPlayTime, value); }
int Prefs::SessionCount() { return ReadInt(Keys::SessionCount, 0); }
void Prefs::SetSessionCount(int value) { WriteInt(Keys::SessionCount, value); }
int Prefs::ABTestBlockAdsTillLevel() { return ReadInt(Keys::ABTestBlockAds, 0); }
void Prefs::SetABTestBlockAdsTillLevel(int value) {
  // Negative levels are stored as 0, the same value an unset key reads.
  WriteInt(Keys::ABTestBlockAds, std::max(value, 0));
}

int Prefs::RemainingTimeToShow_SwitchToHyperCasualTutorial() {
  // An unset key counts as a countdown with 300 seconds left, so the first write is accepted.
  const int stored = ReadInt(Keys::RemainingTimeToShow_SwitchToHyperCasualTutorial, 300);
  // A stored 12 reads as 30, while 0, negative numbers and anything from 30 up come back
  // unchanged. The store keeps the 12; only the reading is raised.
  return stored >= 1 && stored <= 29 ? 30 : stored;
}
void Prefs::SetRemainingTimeToShow_SwitchToHyperCasualTutorial(int value) {
  // A countdown that has run out stays out whatever is written afterwards.
  const bool running = RemainingTimeToShow_SwitchToHyperCasualTutorial() > 0;
  // With 45 stored, writing 20 stores 20, which then reads as 30. Writing -5 is also accepted and
  // reads as -5, but the next write finds the countdown over and stores 0. Only removing or
  // changing the key in the store directly can start it again.
  WriteInt(Keys::RemainingTimeToShow_SwitchToHyperCasualTutorial, running ? value : 0);
}

}  // namespace AddOns
