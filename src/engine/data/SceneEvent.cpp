#include "engine/data/SceneEvent.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"

void SceneCall::Reflect(Reflector<SceneCall>& r) {
  r.Field("target", &SceneCall::target).Field("method", &SceneCall::method);
}

void SceneEvent::Reflect(Reflector<SceneEvent>& r) { r.Field("calls", &SceneEvent::calls); }

void SceneEvent::Invoke() const {
  // A copy: a call may change the list it came from.
  const std::vector<SceneCall> snapshot = calls;
  for (const SceneCall& call : snapshot) {
    Component* target = call.target.get();
    if (!target || target->destroyRequested()) continue;
    const TypeInfo* info = target->typeInfo();
    const MethodInfo* method = info ? info->FindMethod(call.method) : nullptr;
    if (!method) {
      Debug::LogError(fmt::format("SceneEvent: {} has no method \"{}\"", target->typeName(), call.method));
      continue;
    }
    method->call(target);
  }
  handlers.Invoke();
}
