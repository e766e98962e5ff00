/*
 * Averages the per-frame rates over each updateInterval and writes the result as text. Awake finds
 * the label and Start arms the interval and the delayed start of the statistics. Update then
 * collects frames until the interval runs out, publishes a reading and starts over.
 */
#include "game/diagnostics/FPSDisplay.h"

#include <fmt/format.h>

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"

void FPSDisplay::Reflect(Reflector<FPSDisplay>& r) {
  r.Field("updateInterval", &FPSDisplay::updateInterval)
      .Field("PlayTimeText", &FPSDisplay::PlayTimeText)
      .Field("showMedian", &FPSDisplay::showMedian)
      .Field("medianLearnrate", &FPSDisplay::medianLearnrate)
      .Field("targetFps", &FPSDisplay::targetFps)
      .Field("targetFpsEditor", &FPSDisplay::targetFpsEditor)
      .Method("BeginStatistics", &FPSDisplay::BeginStatistics);
}

void FPSDisplay::Awake() { uguiText = GetComponent<Text>(); }

void FPSDisplay::Start() {
  PlayTime = 0;
  timeleft = updateInterval;
  // BeginStatistics is scheduled by name, which is why Reflect registers it as a method.
  Invoke("BeginStatistics", 1.5f);  // keeps the loading hitch out of the statistics
}

std::string FPSDisplay::PlayTimeLabel(float seconds) {
  const long long t = static_cast<long long>(seconds);
  return fmt::format("Play Time: {:02}:{:02}", t / 60, t % 60);
}

void FPSDisplay::Update() {
  const float dt = Time::deltaTime;
  // While the game is paused (time scale 0) a reading would divide by zero; such frames count
  // neither time nor frames.
  if (dt > 0) {
    timeleft -= dt;
    // deltaTime is scaled, so dividing timeScale by it gives the real frame rate even in slow
    // motion.
    accum += Time::timeScale / dt;
    ++frames;
  }
  if (timeleft <= 0 && frames > 0) {
    currentFPS = accum / static_cast<float>(frames);
    if (StartCalculation) {
      const int reading = static_cast<int>(currentFPS);
      if (reading < MinFPS) MinFPS = reading;
      if (reading > MaxFPS) MaxFPS = reading;
      TFPS += reading;
      // AVGCounter starts at 1 and grows after the division, so it equals the number of readings
      // in TFPS. Readings of 60 and 50 give 60 / 1 = 60, then 110 / 2 = 55.
      AvgFPS = TFPS / AVGCounter;
      ++AVGCounter;
    }
    if (uguiText)
      uguiText->text = fmt::format("FPS: {} ({} ms)\nAvg FPS: {}\nMax FPS: {} | Min FPS: {}",
                                   Mathf::RoundToInt(currentFPS), Mathf::RoundToInt(1000.f / currentFPS), AvgFPS,
                                   MaxFPS, MinFPS);
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
  }
  // Scaled time, so the clock stands still during a pause.
  PlayTime += dt;
  if (PlayTimeText) PlayTimeText->text = PlayTimeLabel(PlayTime);
}

HW_REGISTER_COMPONENT(FPSDisplay)
