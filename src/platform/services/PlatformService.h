#pragma once
// Common base of the platform services: a per-frame hook on the main thread for the ones that
// keep time or tidy up (toasts, finished URL openers).
class PlatformService {
 public:
  virtual ~PlatformService() = default;
  virtual void OnFrame(float unscaledDeltaTime) {}
};
