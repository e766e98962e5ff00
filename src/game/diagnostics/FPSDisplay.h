#pragma once
// Developer overlay: frame rate per interval with average, maximum and minimum since the
// loading hitch, and a play-time clock.
#include "engine/Engine.h"

class Text;
template <class T>
class Reflector;

class FPSDisplay : public Component {
 public:
  float updateInterval = 0.5f;
  float accum = 0;
  int frames = 0;
  float timeleft = 0;
  float currentFPS = 0;
  bool StartCalculation = false;
  int MinFPS = 1000;
  int MaxFPS = 0;
  int AvgFPS = 0;
  int TFPS = 0;
  int AVGCounter = 1;
  float PlayTime = 0;
  Ref<Text> PlayTimeText;
  Ref<Text> uguiText;
  // Exposed for tuning but not computed.
  bool showMedian = false;
  float medianLearnrate = 0.05f;
  int targetFps = 60;
  int targetFpsEditor = 60;
  float median = 0;
  float average = 0;

  static void Reflect(Reflector<FPSDisplay>& r);
  void Awake() override;
  void Start() override;
  void Update() override;

  float CurrentFPS() const { return currentFPS; }
  void ResetFPS() {
    MinFPS = 1000;
    MaxFPS = 0;
  }
  float FPSMedian() const { return median; }
  float FPSAverage() const { return average; }
  void ResetMedianAndAverage() { median = average = 0; }
  void BeginStatistics() { StartCalculation = true; }

  // "Play Time: 01:15" for 75 s; minutes keep growing past 99.
  static std::string PlayTimeLabel(float seconds);
};
