#pragma once
// Where the prison's reward lands: the world point in front of the main camera under the
// complete panel's reward slot (UIManager.skinTarget), at the camera's distance from the origin
// less 10. The reward flies there, and the panel character standing on this anchor stays there.
#include <optional>

#include "engine/Engine.h"

template <class T>
class Reflector;

class SkinSlotAnchor : public Component {
 public:
  static constexpr float kDepthInset = 10.0f;

  // No main camera or no slot: nowhere.
  static std::optional<Vector3> SlotPoint();

  static void Reflect(Reflector<SkinSlotAnchor>& r);
  void LateUpdate() override;
};
