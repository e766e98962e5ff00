/*
 * Process-wide application state, kept in static members so that any code can read or set it
 * without an instance. The two events are reached through functions instead, and each call returns
 * a reference to the same object.
 */
#pragma once
#include <string>

#include "engine/core/Event.h"

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WebGLPlayer };

struct Application {
  static inline int targetFrameRate = -1;
  static inline bool isPlaying = true;
  static inline bool isFocused = true;
  static inline bool headless = false;
  static inline bool quitRequested = false;
  static inline std::string productName = "Hangwick";
  static inline std::string companyName = "Hangwick";
  static inline std::string version = "0.1.0";
  static inline std::string persistentDataPath;  // the data directory
  static inline std::string contentPath;         // content/ root
  static inline RuntimePlatform platform = RuntimePlatform::LinuxPlayer;

  // Only raises a flag; the caller keeps running after it returns.
  static void Quit() { quitRequested = true; }

  // Engine-level notifications for services (the store flushes on them).
  static Event<bool>& pauseChanged();
  static Event<>& quitting();
};
