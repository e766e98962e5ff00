// The cannon: watches along its barrel, and shoots a ball at the boy or a living gunman (never at
// a bear) a moment after seeing one.
#include "engine/animation/Animator.h"
#include "game/enemies/Villan.h"
#include "game/obstacles/Obstacle.h"
#include "game/player/Character.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace {

constexpr float kLaterCooldown = 1.0f;  // every cool-down after the first
constexpr float kSightRange = 500.0f;
constexpr float kFireDelay = 0.15f;
constexpr float kFlashAhead = 1.5f;  // the muzzle flash sits this far in front of the muzzle
constexpr float kEffectSeconds = 5.0f;

bool IsLivingTarget(const Collider& c) {
  if (c.CompareTag("Player")) {
    const Character* boy = c.gameObject()->GetComponent<Character>();
    return boy && boy->currState != CharacterState::Dead;
  }
  const Villan* villan = c.gameObject()->GetComponent<Villan>();
  return villan && !villan->isDead;
}

}  // namespace

void Obstacle::FireOnDetaction() {
  if (!canFire) {
    fireRateTime -= Time::deltaTime;
    if (fireRateTime > 0) return;
    fireRateTime = kLaterCooldown;
    canFire = true;
  }
  if (!ShootPoint) return;
  RaycastHit hit;
  const bool seen = Physics::BoxCast(ShootPoint->position(), {0.5f, 1.0f, 0.5f}, ShootPoint->forward(), hit,
                                     Quaternion::identity, kSightRange, characterLayer.value);
  if (!seen || !hit.collider || !(hit.collider->CompareTag("Player") || hit.collider->CompareTag("Enemy"))) {
    Debug::Log("Cannon not Fire!");
    return;
  }
  if (!IsLivingTarget(*hit.collider)) return;
  if (cannonAnimController) cannonAnimController->Play("Cannon Fire");
  // Seen on every frame until the shot: each schedules a call, only the first one shoots.
  Invoke("CannonFire", kFireDelay);
}

void Obstacle::CannonFire() {
  if (canFire && ShootPoint) {
    const Vector3 muzzle = ShootPoint->position();
    const Vector3 forward = ShootPoint->forward();
    if (cannonVFXPrefab)
      SpawnVFX(cannonVFXPrefab, muzzle + forward * kFlashAhead, cannonVFXPrefab->transform()->rotation(), Vector3::one,
               kEffectSeconds);
    if (cannonBallPrefab) {
      GameObject* ball = Instantiate(cannonBallPrefab, muzzle, Quaternion::identity);
      if (auto* body = ball->GetComponent<Rigidbody>()) body->AddForce(forward * fireForce, ForceMode::Impulse);
    }
  }
  canFire = false;
}
