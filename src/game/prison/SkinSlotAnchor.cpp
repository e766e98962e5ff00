#include "game/prison/SkinSlotAnchor.h"

#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "game/ui/UIManager.h"

void SkinSlotAnchor::Reflect(Reflector<SkinSlotAnchor>&) {}
HW_REGISTER_COMPONENT(SkinSlotAnchor)

std::optional<Vector3> SkinSlotAnchor::SlotPoint() {
  Camera* camera = Camera::main();
  UIManager* ui = UIManager::Instance;
  if (!camera || !ui || !ui->skinTarget) return std::nullopt;
  // The overlay canvas's world space is screen pixels.
  const Vector3 slot = ui->skinTarget->position();
  const float depth = camera->transform()->position().magnitude() - kDepthInset;
  return camera->ScreenToWorldPoint(Vector3(slot.x, slot.y, depth));
}

// Late, so the canvas has laid the slot out for this frame's screen size.
void SkinSlotAnchor::LateUpdate() {
  if (auto p = SlotPoint()) transform()->SetPosition(*p);
}
