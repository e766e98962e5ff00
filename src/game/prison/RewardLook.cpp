/*
 * On Awake, puts each of three materials on the renderers listed for it, through one shared
 * helper.
 */
#include "game/prison/RewardLook.h"

#include "engine/data/Reflect.h"
#include "engine/render/MeshRenderer.h"

void RewardLook::Reflect(Reflector<RewardLook>& r) {
  r.Field("shirt", &RewardLook::shirt)
      .Field("pants", &RewardLook::pants)
      .Field("cap", &RewardLook::cap)
      .Field("shirtParts", &RewardLook::shirtParts)
      .Field("pantsParts", &RewardLook::pantsParts)
      .Field("capParts", &RewardLook::capParts);
}
HW_REGISTER_COMPONENT(RewardLook)

namespace {
void Dress(const std::vector<Ref<MeshRenderer>>& parts, const std::shared_ptr<Material>& m) {
  // An unset material leaves its pieces with the one they already have; empty entries in the list
  // are skipped.
  if (!m) return;
  for (auto& part : parts)
    if (part) part->SetSharedMaterial(m);
}
}  // namespace

void RewardLook::Awake() {
  Dress(shirtParts, shirt);
  Dress(pantsParts, pants);
  Dress(capParts, cap);
}
