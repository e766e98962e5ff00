/*
 * Start makes the colliders at and below the object triggers; touching a collider tagged "Ground"
 * then plays a sound and turns them solid again.
 */
#include "game/props/FreezeProp.h"

#include "engine/data/Reflect.h"
#include "game/sound/SoundManager.h"
#include "physics/Collider.h"

void FreezeProp::Reflect(Reflector<FreezeProp>& r) { r.Field("colliders", &FreezeProp::colliders); }
HW_REGISTER_COMPONENT(FreezeProp)

void FreezeProp::Start() {
  // The list is also a reflected field, so entries it already holds are dropped before it is
  // filled.
  colliders.clear();
  for (Collider* c : GetComponentsInChildren<Collider>()) {
    c->SetIsTrigger(true);
    colliders.push_back(c);
  }
}

void FreezeProp::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Ground")) return;
  if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(SoundType::WoodGround);
  for (auto& c : colliders)
    if (c) c->SetIsTrigger(false);
}
