#pragma once
// An event a level designer wires up in data: the same data-wired calls buttons use (a component
// and the name of one of its registered methods), run in order; code may add handlers too.
//
//   "OnFree": {"calls": [{"target": {"ref": ".", "component": "FreeOnCutOne"},
//                         "method": "DetatchJointComponent"}]}
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"

template <class T>
class Reflector;

class SceneEvent {
 public:
  std::vector<PersistentCall> calls;
  Event<> handlers;  // added by code; not copied with the object

  SceneEvent() = default;
  SceneEvent(const SceneEvent& other) : calls(other.calls) {}
  SceneEvent& operator=(const SceneEvent& other) {
    calls = other.calls;  // a copy of an object gets the wiring, not the code handlers
    return *this;
  }

  static void Reflect(Reflector<SceneEvent>& r);

  bool HasListeners() const { return !calls.empty() || !handlers.empty(); }
  // The data calls first, then the code handlers; `owner` names the caller in error lines.
  void Invoke(const Component* owner) const;
};
