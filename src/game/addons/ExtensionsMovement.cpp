// The AddOns::Extensions entry points for scripted moves; their argument order is the toolkit's
// own, not the handler's.
#include "game/addons/Extensions.h"
#include "game/movement/MovementHandler.h"

namespace AddOns {

// Without a live handler, onComplete is dropped uncalled, so a sequence that continues from the
// callback stops here.
void Extensions::BezierMove(Transform* objectTrans, Vector3 toPosition, Transform* stack, float time, float delay,
                            Callback onComplete, bool localMove, float height) {
  if (MovementHandler* h = MovementHandler::Instance.get())
    h->BezierMove(objectTrans, toPosition, stack, time, delay, std::move(onComplete), localMove, height);
}

// Takes the same arguments in the same order as BezierMove, so a caller can switch between the two
// by name alone.
void Extensions::LinearMove(Transform* objectTrans, Vector3 toPosition, Transform* stack, float time, float delay,
                            Callback onComplete, bool localMove, float height) {
  if (MovementHandler* h = MovementHandler::Instance.get())
    h->LinearMove(objectTrans, toPosition, stack, time, delay, std::move(onComplete), localMove, height);
}

void Extensions::LandedBezier(Transform* objectTrans, Vector3 toPosition, Transform* stack, float time, float delay,
                              Callback onComplete, bool localMove, float height) {
  // The callback is moved into the handler's call, so onComplete must not be read after this
  // statement.
  if (MovementHandler* h = MovementHandler::Instance.get())
    h->LandedBezier(objectTrans, toPosition, stack, time, delay, std::move(onComplete), localMove, height);
}

void Extensions::VerticalCurveMovement(Transform* objectTrans, Vector3 toPosition, float invertedPeak, float time,
                                       float delay, bool localMove, float scatter, Callback onComplete) {
  // The handler takes onComplete ahead of localMove and scatter, while here it comes last. bool
  // and float convert to each other silently, so swapping those two would still compile.
  if (MovementHandler* h = MovementHandler::Instance.get())
    h->VerticalCurveMovement(objectTrans, toPosition, invertedPeak, time, delay, std::move(onComplete), localMove,
                             scatter);
}

}  // namespace AddOns
