/*
 * Deactivates an obstacle when its collider, tagged "Obstacle Body", hits this object; other
 * contacts are ignored.
 */
#include "game/props/Pit.h"

#include "engine/data/Reflect.h"
#include "game/obstacles/Obstacle.h"
#include "physics/Collider.h"
#include "physics/Collision.h"

HW_REGISTER_COMPONENT(Pit)

void Pit::OnCollisionEnter(const Collision& collision) {
  Collider* other = collision.collider;
  if (!other || !other->CompareTag("Obstacle Body")) return;
  // The lookup is on the collider's own object.
  if (auto* obstacle = other->gameObject()->GetComponent<Obstacle>()) obstacle->Deactivate();
}
