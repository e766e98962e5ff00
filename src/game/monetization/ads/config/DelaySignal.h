#pragma once
// A one-shot delay: completes (with the value 0) a fixed time after it was made, on the
// engine's real-time clock, so a headless run with a fixed frame time is the same every time.
#include <cstdint>

class DelaySignal {
 public:
  explicit DelaySignal(double seconds);
  bool IsCompleted() const;
  std::int32_t Result() const { return 0; }
  double seconds() const { return seconds_; }

 private:
  double seconds_;
  double startedAt_;
};
