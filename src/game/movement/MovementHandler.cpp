/*
 * Keeps the running moves and works through them once a frame. CallBezierMove and
 * VerticalCurveMovement turn a request into a record, Append files it in five parallel lists, and
 * RemoveAt takes it out of all of them. Update retargets the records that have a holder, runs the
 * job over _itemsNativeList, then walks itemObjs to place transforms and finish moves. Completion
 * callbacks may call back into this class, so the lists must agree with each other whenever one
 * runs.
 */
#include "game/movement/MovementHandler.h"

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "game/movement/BezierJob.h"
#include "game/addons/SingleInstance.h"

namespace AddOns {

void MovementHandler::Reflect(Reflector<MovementHandler>& r) {
  r.Field("wobbleSpeed", &MovementHandler::wobbleSpeed)
      .Field("landedBezierLandingTime", &MovementHandler::landedBezierLandingTime)
      .Field("afterLandDeltaTimeModifier", &MovementHandler::afterLandDeltaTimeModifier)
      .Field("itemsSwingStopCurve", &MovementHandler::itemsSwingStopCurve)
      .Field("linearCurve", &MovementHandler::linearCurve)
      .Field("maxBendPositionValue", &MovementHandler::maxBendPositionValue)
      .Field("maxBendRotationValue", &MovementHandler::maxBendRotationValue)
      .Field("itemsCountToReachMaxBendValue", &MovementHandler::itemsCountToReachMaxBendValue);
}

void MovementHandler::Awake() {
  // The shared curve copy is written only when ClaimInstance returns true.
  if (ClaimInstance(Instance, this)) itemsSwingStopCurve2 = itemsSwingStopCurve;
  _itemsNativeList.clear();
  _objectTransforms.clear();
  _onCompleteActions.clear();
  _stackHolder.clear();
  itemObjs.clear();
  transform()->SetPosition(Vector3::zero);
}

void MovementHandler::OnDestroy() {
  _itemsNativeList.clear();
  _itemsNativeList.shrink_to_fit();
}

// Erases entry i from all five lists so that they stay parallel. The index must be in range, later
// entries move down by one, and a callback that is still needed has to be moved out first.
void MovementHandler::RemoveAt(size_t i) {
  itemObjs.erase(itemObjs.begin() + static_cast<std::ptrdiff_t>(i));
  _itemsNativeList.erase(_itemsNativeList.begin() + static_cast<std::ptrdiff_t>(i));
  _objectTransforms.erase(_objectTransforms.begin() + static_cast<std::ptrdiff_t>(i));
  _stackHolder.erase(_stackHolder.begin() + static_cast<std::ptrdiff_t>(i));
  _onCompleteActions.erase(_onCompleteActions.begin() + static_cast<std::ptrdiff_t>(i));
}

// The record is stored twice, in itemObjs and in _itemsNativeList. A further parallel list would
// have to be handled here, in RemoveAt and in Awake.
void MovementHandler::Append(const ItemObj& item, Transform* objectTrans, Transform* holder,
                             std::function<void()> onComplete) {
  itemObjs.push_back(item);
  _itemsNativeList.push_back(item);
  _objectTransforms.emplace_back(objectTrans);
  _stackHolder.emplace_back(holder);
  _onCompleteActions.push_back(std::move(onComplete));
}

void MovementHandler::CallBezierMove(Transform* objectTrans, const Vector3& toPosition, Transform* stackHolder,
                                     float time, float delay, std::function<void()> onComplete, bool localMove,
                                     float height, bool linearMove, bool landedBezier) {
  if (!objectTrans) return;
  // A new move replaces the object's current one, whose callback runs at once. Callbacks run after
  // the removal so one that starts another move sees consistent lists.
  std::vector<std::function<void()>> replaced;
  // Runs backward so that an erase never shifts an entry still to be visited. It does not stop at
  // the first match, because VerticalCurveMovement appends without removing the object's earlier
  // moves.
  for (size_t i = _objectTransforms.size(); i-- > 0;) {
    if (_objectTransforms[i].get() != objectTrans) continue;
    if (_onCompleteActions[i]) replaced.push_back(std::move(_onCompleteActions[i]));
    RemoveAt(i);
  }
  // Matches were collected newest first, so walking them in reverse runs the oldest callback
  // first.
  for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) (*it)();

  // Read after the callbacks, so if one of them moved the object, the new move starts from there.
  const Vector3 cur = PositionOf(objectTrans, localMove);
  // With landedBezierLandingTime at 0.5, a move from x 0 to x 10 touches down at x 5.
  const Vector3 landing =
      landedBezier ? cur + (toPosition - cur) * Mathf::Clamp01(landedBezierLandingTime) : Vector3::zero;
  // For a plain arc the control point is halfway in x and z but sits height above the goal: going
  // from y 0 to y 2 with height 3 puts it at y 5.
  Vector3 mid;
  if (landedBezier)
    mid = {(landing.x + cur.x) / 2, landing.y + height + (landing.y + cur.y) / 2, (landing.z + cur.z) / 2};
  else
    mid = {(toPosition.x + cur.x) / 2, toPosition.y + height, (toPosition.z + cur.z) / 2};

  ItemObj item;
  item.startingPosition = cur;
  item.midPoint = mid;
  item.endingPosition = toPosition;
  item.targetPos = cur;
  // Touch-down takes the goal's y, which puts both points on one level.
  item.landingPoint = {landing.x, toPosition.y, landing.z};
  item.duration = time;
  item.delay = delay;
  item.localMove = localMove;
  item.linearMove = linearMove;
  item.landedBezier = landedBezier;
  Append(item, objectTrans, stackHolder, std::move(onComplete));
}

void MovementHandler::VerticalCurveMovement(Transform* objectTrans, const Vector3& toPosition, float invertedPeak,
                                            float time, float delay, std::function<void()> onComplete,
                                            bool localMove, float scatter) {
  if (!objectTrans) return;
  const Vector3 cur = PositionOf(objectTrans, localMove);
  ItemObj item;
  item.startingPosition = cur;
  // An invertedPeak of 0.5 gives the exact midpoint of start and goal; scatter then shifts it
  // sideways.
  item.midPoint = (toPosition + cur) * invertedPeak + Vector3::right * scatter;
  item.endingPosition = toPosition;
  item.duration = time;
  item.delay = delay;
  item.localMove = localMove;
  Append(item, objectTrans, transform(), std::move(onComplete));
}

void MovementHandler::Update() {
  if (itemObjs.empty()) return;
  for (size_t i = 0; i < _itemsNativeList.size(); ++i) {
    const Transform* holder = _stackHolder[i].get();
    // Without a holder, the goal and control point stay as they were set when the move was
    // requested.
    if (!holder) continue;
    ItemObj& r = _itemsNativeList[i];
    const Vector3 h = holder->position();
    // Only x and z follow the holder; the goal keeps its requested height.
    r.endingPosition.x = h.x;
    r.endingPosition.z = h.z;
    if (r.landedBezier) {
      const Transform* obj = _objectTransforms[i].get();
      const Vector3 cur = obj ? PositionOf(obj, r.localMove) : r.startingPosition;
      // Measured from where the object is now, not from its start, so the landing point shifts as
      // the object advances.
      r.landingPoint = cur + (r.endingPosition - cur) * Mathf::Clamp01(landedBezierLandingTime);
      r.midPoint = (r.startingPosition + r.landingPoint) / 2;
    } else {
      r.landingPoint = Vector3::zero;
      // The control point sits 7 above the midpoint: between y 0 and y 2 it lies at y 8.
      r.midPoint = (r.startingPosition + r.endingPosition) / 2 + Vector3::up * 7;
    }
  }

  BezierJob job{&_itemsNativeList, Time::deltaTime};
  if (runInParallel)
    job.Schedule();
  else
    job.RunSerial();

  // Runs backward so that RemoveAt leaves the indices still to be visited unchanged.
  for (size_t i = itemObjs.size(); i-- > 0;) {
    if (i >= itemObjs.size()) continue;  // a callback removed later moves
    const ItemObj& r = itemObjs[i];
    Transform* obj = _objectTransforms[i].get();
    if (r.normalizedT < 1) {
      if (obj) {
        if (r.localMove)
          obj->SetLocalPosition(r.targetPos);
        else
          obj->SetPosition(r.targetPos);
      }
      continue;
    }
    if (obj) {
      if (r.localMove)
        obj->SetLocalPosition(r.endingPosition);
      else
        obj->SetPosition(r.endingPosition);
    }
    // The record leaves the lists before its callback runs, so a callback may start a new move.
    std::function<void()> done = std::move(_onCompleteActions[i]);
    // r refers into itemObjs, so nothing may read it after this erase.
    RemoveAt(i);
    if (done) done();
  }
}

void MovementHandler::EvaluateCurve(float) {
  Debug::Log(fmt::format("{},,,,{}", 0.36f, itemsSwingStopCurve.Evaluate(0.36f)));
}

}  // namespace AddOns

HW_REGISTER_COMPONENT(AddOns::MovementHandler)
