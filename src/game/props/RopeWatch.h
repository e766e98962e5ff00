#pragma once
// Props that watch ropes: they record each rope's segment count at the first frame and poll the
// cut test every frame after (see RopeCut.h).
#include <cstdint>

#include "engine/Engine.h"

template <class T>
class Reflector;

namespace TQRope {
class TQRope;
}

// One rope.
class OneRopeWatch : public Component {
 public:
  Ref<TQRope::TQRope> rope;
  std::int32_t ropeCount = 0;
  bool isFree = false;  // set once, never cleared

  static void Reflect(Reflector<OneRopeWatch>& r);
  void Start() override;
  bool IsFree(TQRope::TQRope* watched, std::int32_t count);
};

// A right and a left rope.
class TwoRopeWatch : public Component {
 public:
  Ref<TQRope::TQRope> rightRope;
  std::int32_t rightRopeCount = 0;
  Ref<TQRope::TQRope> leftRope;
  std::int32_t leftRopeCount = 0;
  bool isFree = false;  // set once, never cleared

  static void Reflect(Reflector<TwoRopeWatch>& r);
  void Start() override;
  bool IsFree(TQRope::TQRope* watched, std::int32_t count);
};
