/*
 * Gathers the sources that have a transform and a positive weight into one mean point, then turns
 * from the current rotation towards it.
 */
#include "game/addons/LookAtConstraint.h"

#include "engine/data/Reflect.h"

namespace AddOns {

void ConstraintSource::Reflect(Reflector<ConstraintSource>& r) {
  r.Field("sourceTransform", &ConstraintSource::sourceTransform).Field("weight", &ConstraintSource::weight);
}

void LookAtConstraint::Reflect(Reflector<LookAtConstraint>& r) {
  r.Field("constraintActive", &LookAtConstraint::constraintActive)
      .Field("weight", &LookAtConstraint::weight)
      .Field("sources", &LookAtConstraint::sources);
}
HW_REGISTER_COMPONENT(LookAtConstraint)

void LookAtConstraint::LateUpdate() {
  if (!constraintActive || weight <= 0) return;
  Vector3 sum;
  float total = 0;
  for (const ConstraintSource& s : sources) {
    if (!s.sourceTransform || s.weight <= 0) continue;
    sum += s.sourceTransform->position() * s.weight;
    total += s.weight;
  }
  if (total <= 0) return;
  // Only the ratio of the weights matters: sources at x = 0 and 4 with weights 1 and 3 give 12 / 4
  // = 3.
  const Vector3 toTarget = sum / total - transform()->position();
  if (toTarget.sqrMagnitude() < 1e-10f) return;
  const Quaternion look = Quaternion::LookRotation(toTarget, Vector3::up);
  // Starts from the present rotation, so a weight of 0.5 halves the remaining angle each frame.
  transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), look, Mathf::Clamp01(weight)));
}

}  // namespace AddOns
