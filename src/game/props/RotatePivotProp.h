#pragma once
// A prop on any number of ropes that tilts once every one of them is cut (at once when it has
// none), with a knock when the tilt ends.
#include <cstdint>
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;

namespace TQRope {
class TQRope;
}

class RotatePivotProp : public Component {
 public:
  std::vector<Ref<TQRope::TQRope>> connectedRopes;
  std::vector<std::int32_t> connectedRopePiecesCount;  // filled at the first frame
  bool isFree = false;
  float rotationAngle = -30;
  bool initialRotation = false;
  float initialRotationAngle = 0;
  float rotationTime = 1.5f;

  static void Reflect(Reflector<RotatePivotProp>& r);
  void Start() override;
  void Update() override;
  // Every rope cut. Once any one is, every rope's end point turns dynamic (on each call).
  bool IsFree();
};
