#pragma once
// Tilt, spring-back, settle and height easing of a stack of held items, one item per index.
// Nothing schedules it yet; it is offered to stacking mechanics.
#include <vector>

#include "engine/math/Vector3.h"

namespace AddOns {

struct WobbleObject {
  Vector3 localPos;
  Vector3 localRot;  // Euler degrees
  Vector3 point1;
  Vector3 point2;
  float initialY = 0;
  float Y = 0;
  float t = 0;   // swing-stop progress
  float yt = 0;  // height easing progress
  bool isRemoved = false;
  float curveMultiplier = 0;  // swing-stop curve value supplied by the caller
};

struct ItemWobbleJob {
  std::vector<WobbleObject>* wobbleObjectsJobArray = nullptr;
  bool isClockWise = false;
  bool isBackTilting = false;
  bool isStopTilting = false;
  bool isWobbling = false;

  void Execute(int index);
  void TiltHoldings(bool isClockWise, int index);
  void BackTilt(int index);
  void StopTilt(int index);
  void YAdjustment(int index);

 private:
  WobbleObject& At(int index) { return (*wobbleObjectsJobArray)[static_cast<size_t>(index)]; }
};

}  // namespace AddOns
