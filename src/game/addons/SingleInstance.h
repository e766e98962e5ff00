#pragma once
// The opening of a manager's Awake: one live instance per class, held in its static reference.
#include "engine/core/Component.h"

namespace AddOns {

// What the instance that claims the reference does with its scene object.
enum class InstanceLifetime {
  Scene,        // goes with the scene load
  Run,          // its object survives scene loads (the engine warns when it is not a root)
  RunWithRoot,  // the whole tree it stands in survives scene loads, without the warning
  RunDetached,  // taken out of its parent, then survives scene loads
};

// Makes `self` the instance unless another live one holds `slot`. A duplicate destroys its own
// scene object and gets false: the rest of its Awake is the caller's choice.
template <class T>
bool ClaimInstance(Ref<T>& slot, T* self, InstanceLifetime lifetime = InstanceLifetime::Scene) {
  if (T* held = slot.get(); held && held != self) {
    Object::Destroy(self->gameObject());
    return false;
  }
  slot = self;
  switch (lifetime) {
    case InstanceLifetime::Scene:
      break;
    case InstanceLifetime::Run:
      Object::DontDestroyOnLoad(self->gameObject());
      break;
    case InstanceLifetime::RunWithRoot:
      Object::DontDestroyOnLoad(self->transform()->root()->gameObject());
      break;
    case InstanceLifetime::RunDetached:
      self->transform()->SetParent(nullptr);
      Object::DontDestroyOnLoad(self->gameObject());
      break;
  }
  return true;
}

// OnDestroy: empties `slot` only while it still names `self` (a duplicate leaves it alone).
template <class T>
void ReleaseInstance(Ref<T>& slot, const T* self) {
  if (slot.get() == self) slot = nullptr;
}

}  // namespace AddOns
