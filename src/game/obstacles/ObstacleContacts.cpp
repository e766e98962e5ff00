// How each hazard reacts to what it touches, and the bomb's blast. The rows are checked in a
// fixed order and the first that matches ends the handling.
#include <optional>

#include "engine/core/Layers.h"
#include "game/enemies/BaseEnemy.h"
#include "game/obstacles/Obstacle.h"
#include "game/player/Character.h"
#include "game/props/Explode.h"
#include "game/run/StoryState.h"
#include "game/sound/SoundManager.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/Joint.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace {

void Play(SoundType type) {
  if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(type);
}

bool IsAny(const Collider* c, std::initializer_list<const char*> tags) {
  for (const char* t : tags)
    if (c->CompareTag(t)) return true;
  return false;
}

void MakeTrigger(Transform* t, int child, bool trigger) {
  if (!t || child >= t->childCount()) return;
  if (auto* c = t->GetChild(child)->GetComponent<Collider>()) c->SetIsTrigger(trigger);
}

void DestroyJoints(GameObject* go) {
  for (Joint* j : go->GetComponents<Joint>()) Object::Destroy(j);
}

const bool kStory = StoryState::Register<Obstacle>(
    [](const Obstacle& o) { return o.active ? "active" : "inactive"; });

}  // namespace

void Obstacle::OnCollisionEnter(const Collision& collision) {
  Collider* other = collision.collider;
  if (!other) return;
  switch (obstacleType) {
    case ObstacleType::Laser:
      if (other->CompareTag("Ground")) {
        if (m_Rigidbody) m_Rigidbody->SetIsKinematic(true);
        if (auto* own = GetComponent<Collider>()) own->SetIsTrigger(true);
        active = false;
      }
      return;
    case ObstacleType::Bomb:
      if (IsAny(other, {"Ground", "Player", "Enemy", "Explodable"})) BombBlast();
      return;
    case ObstacleType::Blade:
      if (other->CompareTag("Ground")) {
        if (m_Rigidbody) m_Rigidbody->SetIsKinematic(true);
        active = false;
        MakeTrigger(transform(), 0, true);
        MakeTrigger(transform(), 1, true);
      }
      return;
    case ObstacleType::Spring:
      if (other->CompareTag("Ground")) {
        if (m_Rigidbody)
          m_Rigidbody->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                                      RigidbodyConstraints::FreezeRotation);
        transform()->SetRotation(Quaternion::identity);
        if (auto* joint = GetComponent<Joint>()) Destroy(joint);
      }
      return;
    case ObstacleType::SpikesFiller:
      if (IsAny(other, {"Ground", "Pit"})) {
        // From now on it is floor: the boy lands and runs on it.
        Play(SoundType::WoodGround);
        if (m_Rigidbody) m_Rigidbody->SetIsKinematic(true);
        transform()->SetRotation(Quaternion::identity);
        gameObject()->tag = "Ground";
        gameObject()->layer = LayerMask::NameToLayer("Ground");
      }
      return;
    case ObstacleType::Weight:
      if (IsAny(other, {"Player", "Character"})) {
        transform()->SetRotation(Quaternion::identity);
        if (m_Rigidbody) m_Rigidbody->SetIsKinematic(true);
      }
      return;
    default:
      return;
  }
}

void Obstacle::OnTriggerEnter(Collider* other) {
  if (!other) return;
  switch (obstacleType) {
    case ObstacleType::Weight:
      if (other->CompareTag("Ground")) {
        Play(SoundType::WoodGround);
        if (m_Rigidbody) m_Rigidbody->SetIsKinematic(true);
        MakeTrigger(transform(), 0, false);
        if (transform()->childCount() > 0)
          transform()->GetChild(0)->gameObject()->layer = LayerMask::NameToLayer("Obstacle Transparent");
      }
      return;
    case ObstacleType::Spring:
      if (IsAny(other, {"Player", "Enemy"}) && active) {
        active = false;  // one bounce
        Oscillate();
      }
      return;
    case ObstacleType::CircularBlade:
      if (other->CompareTag("Rope")) return;
      DestroyJoints(gameObject());
      // Like the laser: harmless only once this step's contacts are told, so the one it hit
      // still dies whichever side hears of the touch first.
      if (IsAny(other, {"Player", "Enemy"})) Invoke("DisarmBlade", 0.0f);
      return;
    case ObstacleType::Laser:
      if (other->CompareTag("Ground")) {
        if (m_Rigidbody) m_Rigidbody->SetIsKinematic(true);
        if (auto* own = GetComponent<Collider>()) own->SetIsTrigger(true);
      } else if (IsAny(other, {"Player", "Enemy"})) {
        // Switched off once this step's contacts are told, so whoever walked in still meets
        // an armed beam: otherwise the order of the two messages would decide who survives.
        Play(SoundType::LaserHit);
        Invoke("Deactivate", 0.0f);
      }
      return;
    case ObstacleType::CannonBall:
      if (IsAny(other, {"Player", "Enemy"})) Destroy(gameObject());
      return;
    default:
      return;
  }
}

void Obstacle::DisarmBlade() {
  if (m_Rigidbody) m_Rigidbody->SetAngularVelocity(Vector3::zero);
  active = false;
  gameObject()->layer = LayerMask::NameToLayer("Obstacle Transparent");
}

void Obstacle::BombBlast() {
  if (blasted_) return;
  blasted_ = true;
  const Vector3 centre = transform()->position();
  // Only what the sweep reports is hit: touching the bomb is not enough on its own.
  const std::vector<RaycastHit> hits =
      Physics::SphereCastAll(centre, bombRadius, Vector3::up, Mathf::Infinity, Physics::DefaultRaycastLayers);
  for (const RaycastHit& hit : hits) {
    Collider* c = hit.collider;
    if (!c || c->destroyRequested()) continue;
    if (c->CompareTag("Explodable")) {
      Debug::Log("Explodable!!!");
      const Vector3 to = hit.point - centre;
      const float d = to.magnitude();
      const Vector3 direction = d > 0.00001f ? to / d : Vector3::zero;
      if (auto* explode = c->gameObject()->GetComponent<Explode>()) explode->ExplodeObject(direction);
    } else if (c->CompareTag("Player")) {
      Character* boy = c->gameObject()->GetComponent<Character>();
      if (!boy) boy = c->gameObject()->GetComponentInParent<Character>();
      if (boy) boy->PlayerLost();
    } else if (c->CompareTag("Enemy")) {
      if (auto* enemy = c->gameObject()->GetComponent<BaseEnemy>()) enemy->Die();
    }
  }
  SpawnVFX(bombVFXPrefab, centre, Quaternion::identity, {2.0f, 2.0f, 2.0f}, 5.0f);
  gameObject()->SetActive(false);
}
