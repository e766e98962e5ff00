#pragma once
// Advances every running tween once per frame, after Update and routines.
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

class TweenSystem final : public EngineSystem {
 public:
  ~TweenSystem() override;
  void OnPostUpdate() override;
  // Tweens tied to no object would outlive what they move.
  void OnSceneUnload() override;

  void Add(std::shared_ptr<hw_tween::Core> tween);
  int Kill(const void* target, bool complete);
  int KillAll(bool complete);
  bool IsTweening(const void* target) const;
  int ActiveCount() const;

 private:
  void Compact();
  std::vector<std::shared_ptr<hw_tween::Core>> tweens_;  // top-level tweens and sequences
  bool updating_ = false;
};
