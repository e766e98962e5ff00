#pragma once
// The run-long state of the game's screens: plain statics, so they outlive every scene reload.
// The screen logic itself (splash, menu and end-of-level flow) comes with the UI component; only
// the flags that other services read are here for now.

class UIManager {
 public:
  // The splash screen has been started once in this run.
  static inline bool SplashShown = false;
  // The splash screen is showing now; effects stay silent meanwhile.
  static inline bool DisplayingSplashScreen = false;
  // The next scene start (or the end of the splash) opens the main menu instead of a level.
  static inline bool CanShowMM = false;
};
