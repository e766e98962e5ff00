/*
 * Runs two tweened dashes, one to food and one to a sensed target, on top of the shared per-frame
 * state machine. Both read their goal from targetPosition: the food sweep writes it here, and the
 * charge uses what it holds when Attack is called. A dash turns first, then moves, then plays a
 * sound and switches state. The sweep sets isEatingFood before the walk starts, and nothing here
 * clears it. Touching the boy or another enemy cuts a dash short and returns to Idle.
 */
#include "game/enemies/Bear.h"

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "game/player/Character.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

void Bear::Reflect(Reflector<Bear>& r) {
  // The bear's own pair first: loading by name finds these, not the hidden base fields.
  r.Field("ragdollRBs", &Bear::ragdollRBs)
      .Field("ragdollOffOnCollision", &Bear::ragdollOffOnCollision)
      .Base<BaseEnemy>()
      .Field("foodLayer", &Bear::foodLayer)
      .Field("isEatingFood", &Bear::isEatingFood)
      .Method("EatFood", &Bear::EatFood)
      .Method("Kinematic", &Bear::Kinematic)
      .Method("UnKinematic", &Bear::UnKinematic)
      .Method("RagdollOff", &Bear::RagdollOff);
}
HW_REGISTER_COMPONENT(Bear)

void Bear::Start() {
  enemyType = EnemyType::Bear;
  BaseEnemy::Start();
  attackingParam = "IsAttacking";
}

void Bear::Update() {
  if (isEatingFood) return;  // busy with food for good: no falling, landing or attacking
  BaseEnemy::Update();
  // The state is read after the base step, which may have just changed it. A hit starts a single
  // walk, since the next frame returns early.
  if ((currEnemyState == EnemyState::Idle || currEnemyState == EnemyState::Walking) && DetectFood()) EatFood();
}

bool Bear::DetectFood() {
  if (isEatingFood) return false;
  const Vector3 own = transform()->position();
  const Vector3 half(1.0f, 1.0f, 1.0f);
  RaycastHit right, left;
  const bool hitRight =
      Physics::BoxCast(own, half, Vector3::right, right, Quaternion::identity, kSweepDistance, foodLayer);
  // Looking left only after the right sweep misses means food on the right wins, even if food on
  // the left is nearer.
  const bool hitLeft = !hitRight && Physics::BoxCast(own, half, Vector3::left, left, Quaternion::identity,
                                                     kSweepDistance, foodLayer);
  if (!hitRight && !hitLeft) return false;
  const RaycastHit& hit = hitRight ? right : left;
  const Vector3 sweep = hitRight ? Vector3::right : Vector3::left;
  // Half a unit past the hit and 1.2 up: a hit at x = 10 on the right gives 10.5. EatFood then
  // stops 2 short of that, at 8.5, and ignores the height.
  targetPosition = hit.point + sweep * 0.5f + Vector3::up * 1.2f;
  isEatingFood = true;
  return true;
}

void Bear::DashTo(const Vector3& goal, float duration, std::function<void()> arrived) {
  Transform* self = transform();
  const Vector3 facing = self->position().x < goal.x ? Vector3(0, 0, 0) : Vector3(0, 180, 0);
  DOLocalRotate(self, facing, kTurnSeconds).OnComplete([self, goal, duration, arrived = std::move(arrived)] {
    DOMove(self, goal, duration).OnComplete(arrived);
  });
}

void Bear::EatFood() {
  const Vector3 own = transform()->position();
  // Stop short of the food, on the bear's own side of it.
  const float x = own.x < targetPosition.x ? targetPosition.x - kFoodStopDistance : targetPosition.x + kFoodStopDistance;
  const Vector3 goal(x, own.y, targetPosition.z);
  // Zero or negative speed gives a zero-length tween instead of a division by zero. From x = 0 to
  // 8.5 at speed 4 takes 2.125 s.
  const float duration = moveSpeed > 0 ? Vector3::Distance(own, goal) / moveSpeed : 0.0f;
  DashTo(goal, duration, [this] {
    PlaySound(SoundType::BearEating);
    ChangeEnemyState(EnemyState::Eating);
  });
}

void Bear::Attack() {
  const Vector3 own = transform()->position();
  // Unlike the walk to food, the charge goes all the way to the target, level at the bear's own
  // height.
  const Vector3 goal(targetPosition.x, own.y, targetPosition.z);
  const float duration = attackSpeed > 0 ? Vector3::Distance(own, goal) / attackSpeed : 0.0f;
  DashTo(goal, duration, [this] {
    PlaySound(attackSoundType);
    ChangeEnemyState(EnemyState::Attacking);
  });
}

void Bear::ChangeEnemyState(EnemyState newState) {
  SetState(newState);
  ChangeEnemyAnimState();
}

void Bear::ChangeEnemyAnimState() { SetOnlyAnimFlag(AnimParamOf(currEnemyState, /*eats=*/true)); }

void Bear::OnTriggerEnter(Collider* other) {
  BaseEnemy::OnTriggerEnter(other);
  if (!other) return;
  if (other->CompareTag("Player")) {
    Debug::Log("Bear Hit Player!");
    PlaySound(attackSoundType);
    Character* boy = other->GetComponent<Character>();
    if (!boy) boy = other->GetComponentInParent<Character>();
    if (boy) boy->PlayerLost();
  } else if (other->CompareTag("Enemy")) {
    Debug::Log("Bear Hit Enemy!");
    PlaySound(attackSoundType);
    if (auto* enemy = other->GetComponent<BaseEnemy>()) enemy->Die();
  } else {
    // Leaves before the DOKill below, so brushing against anything else does not stop a dash.
    return;
  }
  DOKill(transform());  // an approach or a charge ends where it is
  ChangeEnemyState(EnemyState::Idle);
}

void Bear::Kinematic() { SetBodiesKinematic(m_Rigidbody.get(), ragdollRBs, true); }
void Bear::UnKinematic() { SetBodiesKinematic(m_Rigidbody.get(), ragdollRBs, false); }

void Bear::Die() {
  UnKinematic();
  isDead = true;
  // With this animator off, a rig that reads it also stops posing the bones the ragdoll now moves.
  if (m_Animator) m_Animator->SetEnabled(false);
  PlaySound(dieSoundType);
  EnableBloodParticlesEffect();
  RemoveOwnBodies();
  const int transparent = LayerMask::NameToLayer("Obstacle Transparent");
  for (auto& part : ragdollRBs) {
    if (!part) continue;
    part->SetIsKinematic(false);
    part->gameObject()->layer = transparent;
  }
  if (ragdollOffOnCollision) Invoke("RagdollOff", 1.5f);
  gameObject()->layer = transparent;
}

void Bear::RagdollOff() {
  for (auto& part : ragdollRBs)
    if (part) part->SetIsKinematic(true);
}
