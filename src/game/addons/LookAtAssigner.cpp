/*
 * After a random wait of 0.1 to 0.5 seconds, hands the object's constraint the tagged camera as
 * its single source, then removes itself.
 */
#include "game/addons/LookAtAssigner.h"

#include "engine/data/Reflect.h"
#include "engine/math/Random.h"
#include "game/addons/LookAtConstraint.h"

namespace AddOns {

void LookAtAssigner::Reflect(Reflector<LookAtAssigner>& r) { r.Method("Assign", &LookAtAssigner::Assign); }
HW_REGISTER_COMPONENT(LookAtAssigner)

void LookAtAssigner::Awake() { Invoke(&LookAtAssigner::Assign, Random::Range(0.1f, 0.5f)); }

void LookAtAssigner::Assign() {
  if (auto* constraint = GetComponent<LookAtConstraint>()) {
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    std::vector<ConstraintSource> sources;
    if (cam) sources.push_back({cam->transform(), 1});
    // With no camera found the list is empty, and the active constraint then leaves the rotation
    // alone.
    constraint->SetSources(std::move(sources));
    constraint->constraintActive = true;
  }
  Destroy(this);
}

}  // namespace AddOns
