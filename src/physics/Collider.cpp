/*
 * Connects a collider to the current physics system: enabling registers it, disabling removes it,
 * and a shape change sets a flag and marks the system pending instead of rebuilding at once.
 */
#include "physics/Collider.h"

#include "engine/data/Reflect.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"

void Collider::Reflect(Reflector<Collider>& r) {
  r.Field("isTrigger", &Collider::isTrigger_).Field("material", &Collider::material_);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
  material_ = std::move(material);
  // A material given from outside counts as shared, so the next material() call makes a new copy.
  ownMaterial_ = false;
  ShapeChanged();
}

std::shared_ptr<PhysicMaterial> Collider::material() {
  if (!ownMaterial_) {
    // The copy replaces material_, so sharedMaterial() returns it too from here on.
    material_ = material_ ? material_->Instantiate() : PhysicMaterial::Create("Default (Instance)");
    ownMaterial_ = true;
  }
  return material_;
}

Rigidbody* Collider::attachedRigidbody() const {
  // The owner is settled late, so pending changes are worked in before it is read.
  if (auto* s = PhysicsSystem::Current()) s->PrepareForQuery();
  return owner_;
}

void Collider::ShapeChanged() {
  geometryDirty_ = true;
  if (auto* s = PhysicsSystem::Current()) s->MarkPending();
}

void Collider::OnEnable() {
  if (auto* s = PhysicsSystem::Current()) s->Register(this);
}

void Collider::OnDisable() {
  if (auto* s = PhysicsSystem::Current()) s->Unregister(this);
}
