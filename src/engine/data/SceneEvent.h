#pragma once
// An event a level designer wires up in data: a list of calls, each a component and the name of
// one of its registered methods (Reflector::Method), run in order; code may add handlers too.
//
//   "OnFree": {"calls": [{"target": {"ref": ".", "component": "FreeOnCutOne"},
//                         "method": "DetatchJointComponent"}]}
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

template <class T>
class Reflector;

struct SceneCall {
  Ref<Component> target;
  std::string method;
  static void Reflect(Reflector<SceneCall>& r);
};

class SceneEvent {
 public:
  std::vector<SceneCall> calls;
  Event<> handlers;  // added by code; not copied with the object

  SceneEvent() = default;
  SceneEvent(const SceneEvent& other) : calls(other.calls) {}
  SceneEvent& operator=(const SceneEvent& other) {
    calls = other.calls;  // a copy of an object gets the wiring, not the code handlers
    return *this;
  }

  static void Reflect(Reflector<SceneEvent>& r);

  bool HasListeners() const { return !calls.empty() || !handlers.empty(); }
  // The data calls first, then the code handlers. A target that is gone is skipped; a method
  // its type does not have is reported once per call as an error line.
  void Invoke() const;
};
