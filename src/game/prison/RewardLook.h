#pragma once
// Dresses a rescued character in one of the shop's skins: the shirt, trousers and cap
// materials go onto the pieces listed for them, at Awake, so one figure serves every prisoner
// and every reward.
#include <memory>
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;
class Material;
class MeshRenderer;

class RewardLook : public Component {
 public:
  std::shared_ptr<Material> shirt;
  std::shared_ptr<Material> pants;
  std::shared_ptr<Material> cap;
  std::vector<Ref<MeshRenderer>> shirtParts;
  std::vector<Ref<MeshRenderer>> pantsParts;
  std::vector<Ref<MeshRenderer>> capParts;

  static void Reflect(Reflector<RewardLook>& r);
  void Awake() override;
};
