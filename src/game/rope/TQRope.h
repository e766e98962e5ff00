#pragma once
// A rope: a chain of jointed segments hung between a start point (fixed in the level) and an end
// point (tied to the boy or a prop). Segments are direct children of the rope object so the
// cutter finds their rope as the parent's TQRope. The concrete rope draws and cuts the chain.
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "game/rope/ICuttable.h"

template <class T>
class Reflector;
class Material;

namespace TQRope {

class TQRope : public Component, public ICuttable {
 public:
  Event<TQRope*, TQRope*> OnCut;  // (the rope that was cut, the rope made of the cut-off part)
  Ref<GameObject> endPointPrefab;
  Ref<GameObject> piecePrefab;
  std::shared_ptr<Material> ropeMaterial;
  float thickness = 0.05f;  // sphere radius of every segment
  float length = 0;         // segments to build; a fraction counts as a whole one
  float distance = 0.12f;   // spacing of the segments, world units
  bool rotationAxis_X = false;
  bool rotationAxis_Y = false;
  bool rotationAxis_Z = false;
  Ref<Transform> startPoint;
  Ref<Transform> endPoint;
  bool intializePieces = false;
  std::vector<Ref<Transform>> pieces;  // 0 next to the start point, last next to the end point
  bool canCut = false;

  static void Reflect(Reflector<TQRope>& r);

  // Builds `pieces` from startPoint to endPoint.
  virtual void InitializeRope();
  // Takes over a run of segments cut off another rope, with that rope's end point.
  virtual void InitializeRope(std::vector<Ref<Transform>> ropeCutPieces, TQRope* prevRope,
                              Transform* _endPoint);
  void Update() override = 0;
  void Cut(Transform* piece) override = 0;

  // Ropes without a first-frame step of their own become cuttable a second after they appear.
  void Start() override;
  void DestroyRope();

 private:
  IEnumerator EnableCutting();
  Vector3 JointAxis() const;
};

}  // namespace TQRope
