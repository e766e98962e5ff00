#pragma once
// Turns the object to face the weighted average position of its sources, after everything has
// moved in the frame. Inactive until constraintActive is set.
#include <vector>

#include "engine/Engine.h"

namespace AddOns {

struct ConstraintSource {
  Ref<Transform> sourceTransform;
  float weight = 1;
  static void Reflect(Reflector<ConstraintSource>& r);
};

class LookAtConstraint : public Component {
 public:
  bool constraintActive = false;
  float weight = 1;
  std::vector<ConstraintSource> sources;

  static void Reflect(Reflector<LookAtConstraint>& r);
  void SetSources(std::vector<ConstraintSource> s) { sources = std::move(s); }
  void LateUpdate() override;
};


}  // namespace AddOns
