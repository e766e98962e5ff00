#include "engine/data/SceneEvent.h"

#include "engine/data/Reflect.h"

void SceneEvent::Reflect(Reflector<SceneEvent>& r) { r.Field("calls", &SceneEvent::calls); }

void SceneEvent::Invoke(const Component* owner) const {
  // A copy: a call may change the list it came from.
  const std::vector<PersistentCall> snapshot = calls;
  for (const PersistentCall& call : snapshot) call.Invoke(owner);
  handlers.Invoke();
}
