/*
 * Puts the stored skin and rope choices on a character. Both methods read the stored index afresh
 * on each call, so a new choice must be stored before they run. The lists must keep the shop's
 * order, since the index is the only link between them.
 */
#include "game/shop/UpdateCharacterSkins.h"

#include "engine/data/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/addons/PrefsKeys.h"
#include "game/shop/ShopItem.h"
#include "platform/store/PlayerPrefs.h"

void UpdateCharacterSkins::Reflect(Reflector<UpdateCharacterSkins>& r) {
  r.Field("characterSkins", &UpdateCharacterSkins::characterSkins).Field("tiedRope", &UpdateCharacterSkins::tiedRope);
}
HW_REGISTER_COMPONENT(UpdateCharacterSkins)

void UpdateCharacterSkins::ShowStoredSkin(const std::vector<Ref<GameObject>>& skins) {
  for (auto& skin : skins)
    if (skin) skin->SetActive(false);
  // With nothing stored the index is 0, so the first skin is worn.
  const int selected = PlayerPrefs::GetInt(AddOns::PrefsKeys::selectedSkinIndex, 0);
  if (selected >= 0 && selected < static_cast<int>(skins.size()) && skins[selected]) skins[selected]->SetActive(true);
}

void UpdateCharacterSkins::ApplyTiedRope(const std::vector<RopeItem>& ropes) {
  const int selected = PlayerPrefs::GetInt(AddOns::PrefsKeys::SelectedRopeIndex, 0);
  // A bad index or an unset rope leaves the present look untouched.
  if (!tiedRope || selected < 0 || selected >= static_cast<int>(ropes.size())) return;
  auto* renderer = tiedRope->GetComponent<MeshRenderer>();
  if (!renderer) return;
  auto material = renderer->material();  // the tied rope's own instance
  material->mainTexture = ropes[selected].ropeTexture;
  material->mainTextureScale = ropes[selected].tiedRopeTextureTiling;
}
