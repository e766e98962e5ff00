#pragma once
// One scripted move: a plain record so the per-item step can run on worker threads.
#include "engine/math/Vector3.h"

namespace AddOns {

struct ItemObj {
  Vector3 startingPosition;
  Vector3 midPoint;
  Vector3 endingPosition;
  Vector3 targetPos;
  Vector3 landingPoint;
  float timer = 0;
  float duration = 0;
  float delay = 0;
  float delayedTimer = 0;
  float normalizedT = 0;
  float deltaTimeFactor = 0;
  bool localMove = false;
  bool linearMove = false;
  bool landedBezier = false;

  bool isAnimating() const { return normalizedT < 1; }

  // Advances this record by one frame and mirrors it into MovementHandler::Instance->itemObjs at
  // `index`. Reads only the handler's landing settings and linear curve, so items may run in
  // parallel.
  void UpdateIteration(int index, float deltatime);
};

}  // namespace AddOns
