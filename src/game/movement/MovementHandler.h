#pragma once
// Flies scene objects along straight lines, quadratic arcs or landed arcs (arc, touch-down, glide)
// toward goals that may follow a moving holder. One instance serves every move; the per-item step
// runs as a parallel job over a flat record array. In a level it idles with no moves.
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "game/movement/ItemObj.h"

template <class T>
class Reflector;

namespace AddOns {

class MovementHandler : public Component {
 public:
  static inline Ref<MovementHandler> Instance;
  // Readable from jobs: a copy of itemsSwingStopCurve taken at creation.
  static inline AnimationCurve itemsSwingStopCurve2;

  float wobbleSpeed = 1;
  float landedBezierLandingTime = 0.5f;
  float afterLandDeltaTimeModifier = 1;
  std::vector<ItemObj> itemObjs;
  AnimationCurve itemsSwingStopCurve;
  AnimationCurve linearCurve = AnimationCurve::Linear(0, 0, 1, 1);
  float maxBendPositionValue = 0.03f;
  float maxBendRotationValue = 0.3f;
  float itemsCountToReachMaxBendValue = 20;
  // Run the move step on worker threads (the benchmark turns it off to compare).
  bool runInParallel = true;

  static void Reflect(Reflector<MovementHandler>& r);
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void CallBezierMove(Transform* objectTrans, const Vector3& toPosition, Transform* stackHolder, float time,
                      float delay, std::function<void()> onComplete, bool localMove, float height,
                      bool linearMove, bool landedBezier);
  void BezierMove(Transform* objectTrans, const Vector3& toPosition, Transform* stackHolder, float time,
                  float delay, std::function<void()> onComplete, bool localMove, float height) {
    CallBezierMove(objectTrans, toPosition, stackHolder, time, delay, std::move(onComplete), localMove, height,
                   false, false);
  }
  void LinearMove(Transform* objectTrans, const Vector3& toPosition, Transform* stackHolder, float time,
                  float delay, std::function<void()> onComplete, bool localMove, float height = 0) {
    CallBezierMove(objectTrans, toPosition, stackHolder, time, delay, std::move(onComplete), localMove, height, true,
                   false);
  }
  void LandedBezier(Transform* objectTrans, const Vector3& toPosition, Transform* stackHolder, float time,
                    float delay, std::function<void()> onComplete, bool localMove, float height) {
    CallBezierMove(objectTrans, toPosition, stackHolder, time, delay, std::move(onComplete), localMove, height,
                   false, true);
  }
  void VerticalCurveMovement(Transform* objectTrans, const Vector3& toPosition, float invertedPeak, float time,
                             float delay, std::function<void()> onComplete, bool localMove, float scatter);
  // Diagnostic: logs "0.36,,,,<curve value at 0.36>"; t is not used.
  void EvaluateCurve(float t);

  int moveCount() const { return static_cast<int>(itemObjs.size()); }

 private:
  void RemoveAt(size_t i);
  void Append(const ItemObj& item, Transform* objectTrans, Transform* holder, std::function<void()> onComplete);
  static Vector3 PositionOf(const Transform* t, bool local) { return local ? t->localPosition() : t->position(); }

  // Parallel to itemObjs: index i of each describes the same move.
  std::vector<Ref<Transform>> _objectTransforms;
  std::vector<ItemObj> _itemsNativeList;
  std::vector<std::function<void()>> _onCompleteActions;
  std::vector<Ref<Transform>> _stackHolder;
};

}  // namespace AddOns
