#pragma once
// Game clocks, written by the world once per frame (and per fixed step for deltaTime).
#include <cstdint>

struct Time {
  static inline float deltaTime = 0;           // scaled; the fixed step inside fixed updates
  static inline float unscaledDeltaTime = 0;
  static inline float time = 0;                // scaled seconds since start
  static inline double timeAsDouble = 0;
  static inline float unscaledTime = 0;
  static inline double unscaledTimeAsDouble = 0;
  static inline float realtimeSinceStartup = 0;
  static inline double realtimeSinceStartupAsDouble = 0;
  static inline float timeSinceLevelLoad = 0;
  static inline double levelLoadTime = 0;      // timeAsDouble when the scene was loaded
  static inline float fixedDeltaTime = 1.0f / 60.0f;
  static inline float fixedTime = 0;
  static inline float timeScale = 1;           // 0 pauses scaled time, routines and tweens
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline int maxStepsPerFrame = 8;      // physics catch-up bound
  static inline int64_t frameCount = 0;
  static inline bool inFixedTimeStep = false;
  static inline bool realtimeFromClock = false;  // windowed runs; headless counts frames
};
