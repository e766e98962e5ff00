/*
 * Adds shooting, point-blank kills and a thrown ragdoll to the shared enemy steps. Attack and the
 * touch reaction both go through TurnToFace, and their effects wait in its completion callback, so
 * each callback tests isDead again before it acts. Attack sends a tweened bullet to
 * targetPosition; a touch spawns no bullet and kills the boy directly. Die sets isDead, which also
 * stops the ragdoll switching in Update.
 */
#include "game/enemies/Villan.h"

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "game/player/Character.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

namespace {

Character* CharacterOf(Collider* other) {
  // The touched collider may sit on a child of the boy, so the parents are searched next; the
  // result can be null.
  if (auto* boy = other->GetComponent<Character>()) return boy;
  return other->GetComponentInParent<Character>();
}

}  // namespace

void Villan::Reflect(Reflector<Villan>& r) {
  r.Base<BaseEnemy>()
      .Field("BulletPrefab", &Villan::BulletPrefab)
      .Field("fireVFXPrefab", &Villan::fireVFXPrefab)
      .Method("Kinematic", &Villan::Kinematic)
      .Method("UnKinematic", &Villan::UnKinematic)
      .Method("RagdollOff", &Villan::RagdollOff);
}
HW_REGISTER_COMPONENT(Villan)

void Villan::Start() {
  enemyType = EnemyType::Villan;
  BaseEnemy::Start();
  attackingParam = "IsShooting";
}

void Villan::Update() {
  BaseEnemy::Update();
  if (isDead) return;
  // The base transitions ran already; these mostly find nothing to do. When they apply they
  // switch the ragdoll parts together with the main body.
  const EnemyState s = currEnemyState;
  if ((s == EnemyState::Idle || s == EnemyState::Walking) && CanAttack()) {
    Kinematic();
  } else if (s == EnemyState::Falling && IsAboutToLand()) {
    UnKinematic();
  } else if (s == EnemyState::Landing && IsLanded() && isLanded) {
    // IsLanded() and isLanded are separate conditions and both must hold; the field means the
    // landing countdown has run out.
    UnKinematic();
  } else if ((s == EnemyState::Idle || s == EnemyState::Walking || s == EnemyState::Attacking) && CanFall()) {
    UnKinematic();
  }
}

void Villan::ChangeEnemyState(EnemyState newState) {
  SetState(newState);
  ChangeEnemyAnimState();
}

void Villan::ChangeEnemyAnimState() { SetOnlyAnimFlag(AnimParamOf(currEnemyState, /*eats=*/false)); }

void Villan::TurnToFace(const Vector3& point, std::function<void()> done) {
  Vector3 toward = point - transform()->position();
  // Without the height the turn is a pure yaw, so a higher or lower point does not tilt the model.
  toward.y = 0;
  const Vector3 angles = Quaternion::LookRotation(toward).eulerAngles();
  // The model's front is its back axis: the negated look angles turn it to face the point.
  DORotate(transform(), -angles, kTurnSeconds).OnComplete(std::move(done));
}

void Villan::SpawnFlash() {
  if (!fireVFXPrefab) return;
  const Vector3 muzzle = attackDetectionOrigin ? attackDetectionOrigin->position() : transform()->position();
  GameObject* flash = Instantiate(fireVFXPrefab.get(), muzzle, Quaternion::identity);
  flash->SetActive(true);
  Destroy(flash, kFlashSeconds);
}

void Villan::FireBullet(Vector3 goal, float flightSeconds) {
  if (!BulletPrefab) return;
  GameObject* bullet = Instantiate(BulletPrefab.get());
  bullet->SetActive(true);
  bullet->transform()->SetPosition(attackDetectionOrigin ? attackDetectionOrigin->position() : transform()->position());
  // The bullet may be gone before the tween ends, so the callback holds a Ref and tests it before
  // destroying.
  Ref<GameObject> flying = bullet;
  DOMove(bullet->transform(), goal, flightSeconds).SetEase(Ease::Linear).OnComplete([flying] {
    if (flying) Destroy(flying.get());
  });
}

void Villan::Attack() {
  const Vector3 muzzle = attackDetectionOrigin ? attackDetectionOrigin->position() : transform()->position();
  // Seconds for a steady flight: 30 units at attackSpeed 15 take 2 s. A speed of zero or less
  // gives 0 rather than a division by zero.
  const float flight = attackSpeed > 0 ? Vector3::Distance(muzzle, targetPosition) / attackSpeed : 0.0f;
  TurnToFace(targetPosition, [this, flight] {
    if (isDead) return;  // killed while turning: no shot
    PlaySound(attackSoundType);
    SpawnFlash();
    FireBullet(targetPosition, flight);
  });
}

void Villan::OnTriggerEnter(Collider* other) {
  BaseEnemy::OnTriggerEnter(other);
  if (!other || !other->CompareTag("Player")) return;
  Character* boy = CharacterOf(other);
  targetPosition = other->transform()->position();
  // He can disappear during the turn, hence a Ref tested at the end; with no boy found the sound
  // and flash still play.
  Ref<Character> victim = boy;
  // Point-blank: the boy dies once the villain has turned to him, not at the touch.
  TurnToFace(targetPosition, [this, victim] {
    if (isDead) return;
    PlaySound(attackSoundType);
    SpawnFlash();
    if (victim) victim->PlayerLost();
  });
}

void Villan::Kinematic() { SetBodiesKinematic(m_Rigidbody.get(), ragdollRBs, true); }
void Villan::UnKinematic() { SetBodiesKinematic(m_Rigidbody.get(), ragdollRBs, false); }

void Villan::Die() {
  UnKinematic();
  const int transparent = LayerMask::NameToLayer("Obstacle Transparent");
  gameObject()->layer = transparent;
  isDead = true;
  DOKill(transform());  // a turn in progress must not twist the ragdoll
  if (m_Animator) m_Animator->SetEnabled(false);
  PlaySound(dieSoundType);
  EnableBloodParticlesEffect();
  RemoveOwnBodies();
  for (size_t i = 0; i < ragdollRBs.size(); ++i) {
    Rigidbody* part = ragdollRBs[i].get();
    if (!part) continue;
    // Forces do not move a kinematic body, so this comes before the pushes.
    part->SetIsKinematic(false);
    // The list order matters, since pushes are picked by index: part 2 gets 10 right, 10 up and 20
    // forward, part 5 goes left instead. An empty slot is skipped but still counts.
    if (i == 2 || i == 4) part->AddForce(Vector3::right * 10.0f, ForceMode::Impulse);
    if (i == 5) part->AddForce(Vector3::left * 10.0f, ForceMode::Impulse);
    part->AddForce(Vector3::up * 10.0f, ForceMode::Impulse);
    part->AddForce(Vector3::forward * 20.0f, ForceMode::Impulse);
    part->gameObject()->layer = transparent;
  }
  if (ragdollOffOnCollision) Invoke("RagdollOff", 1.5f);
  gameObject()->layer = transparent;
}

void Villan::RagdollOff() {
  for (auto& part : ragdollRBs)
    if (part) part->SetIsKinematic(true);
}
