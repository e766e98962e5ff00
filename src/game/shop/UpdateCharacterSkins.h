#pragma once
// On the boy: wears the stored skin and puts the stored rope style on the rope tied to him.
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;
struct RopeItem;

class UpdateCharacterSkins : public Component {
 public:
  std::vector<Ref<GameObject>> characterSkins;  // indexed like the shop's skins
  Ref<GameObject> tiedRope;                     // drawn by a mesh renderer

  static void Reflect(Reflector<UpdateCharacterSkins>& r);

  // Only the stored "selectedSkinIndex" stays active (none when it is out of range).
  void ApplySkin() { ShowStoredSkin(characterSkins); }
  // The same for any list of skins indexed like the shop's (the boy keeps his own).
  static void ShowStoredSkin(const std::vector<Ref<GameObject>>& skins);
  // The stored rope style's texture and tied-rope tiling; nothing when the index is outside `ropes`.
  void ApplyTiedRope(const std::vector<RopeItem>& ropes);
};
