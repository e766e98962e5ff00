/*
 * Breaks one object into loose pieces on request: the whole-body parts are destroyed, then each
 * piece turns dynamic and gets an impulse along the given direction plus a random upward share.
 */
#include "game/props/Explode.h"

#include "engine/data/Reflect.h"
#include "engine/math/Random.h"
#include "physics/Collider.h"
#include "physics/ForceMode.h"
#include "physics/Rigidbody.h"

void Explode::Reflect(Reflector<Explode>& r) {
  r.Field("m_Collider", &Explode::m_Collider)
      .Field("m_Rigidbody", &Explode::m_Rigidbody)
      .Field("obstacle", &Explode::obstacle)
      .Field("pieces", &Explode::pieces)
      .Field("explosionForce", &Explode::explosionForce);
}
HW_REGISTER_COMPONENT(Explode)

void Explode::ExplodeObject(Vector3 explosionDirection) {
  if (m_Collider) Destroy(m_Collider.get());
  if (m_Rigidbody) Destroy(m_Rigidbody.get());
  if (obstacle) Destroy(obstacle.get());
  Debug::Log(fmt::format("Explosion Dir: ({:.2f}, {:.2f}, {:.2f})", explosionDirection.x, explosionDirection.y,
                         explosionDirection.z));
  for (auto& piece : pieces) {
    Rigidbody* body = piece.get();
    if (!body) continue;
    // A kinematic body does not respond to forces, so this comes before AddForce.
    body->SetIsKinematic(false);
    const float lift = Random::Range(1.0f, 1.5f);  // each piece its own, for some scatter
    // The direction is not normalised, so its length scales the throw: direction (1, 0, 0), lift
    // 1.2 and force 10 give an impulse of (10, 12, 0).
    body->AddForce((explosionDirection + Vector3::up * lift) * explosionForce, ForceMode::Impulse);
  }
}
