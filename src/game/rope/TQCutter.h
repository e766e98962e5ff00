#pragma once
// Turns the player's swipe into rope cuts. While the pointer is held, its path is sampled in
// screen space at most 5 pixels apart and a small box is cast from the main camera through each
// sample; the rope segment it hits is cut. A trail follows the finger. GameManager switches the
// cutter on when play starts and off when the level is won or lost.
#include <vector>

#include "engine/Engine.h"

class Collider;

template <class T>
class Reflector;

namespace TQRope {

class TQRopePiece;

class TQCutter : public Component {
 public:
  static constexpr float kSampleStep = 5.0f;       // pixels between samples on a fast move
  static constexpr float kCastHalfExtent = 0.1f;
  static constexpr float kCastDistance = 200.0f;
  static constexpr float kMinCutSpacing = 0.5f;    // world units between consecutive cuts
  static constexpr float kTrailDepth = 10.0f;      // along the camera ray
  static constexpr float kTrailLinger = 0.2f;      // seconds after release
  static constexpr float kCutNudge = 0.9f;         // m/s given to a freed end along the swipe

  LayerMask ropeLayer;
  Ref<GameObject> trailPrefab;
  Ref<GameObject> currentTrail;
  bool isCutting = false;
  bool isMouseBtnUp = false;
  bool isActivated = false;
  Vector3 previousMousePosition;
  float minDistanceForRaycast = 5.0f;
  Vector3 lastcutPos;
  bool firstCut = false;  // set by the first accepted cut

  static void Reflect(Reflector<TQCutter>& r);
  void Update() override;

  void Activate();
  void Deactivate();
  // One hit test through the screen point (pixels) and the cut it leads to. Inside the frame
  // step the cut waits until every sample of the frame has been cast.
  virtual void BoxCast(Vector3 currentMousePosition);

 private:
  // The cut a hit leads to; returns the segment it freed, if the rope was cut there.
  TQRopePiece* CutAt(Collider* hit);
  void CutPendingHits();
  static Vector3 SwipeDirection(const Vector3& screenDelta);

  bool deferCuts_ = false;
  Vector3 swipeDirection_;  // world direction of this frame's pointer move
  std::vector<Ref<Collider>> pendingHits_;
};

}  // namespace TQRope
