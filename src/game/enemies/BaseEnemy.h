#pragma once
// What every enemy shares: the state machine (idle or walking, jumping along a curve, falling,
// landing, attacking, eating), patrols between points with smooth turns, box sweeps for targets,
// ground rays, and death on armed hazards. The concrete enemy supplies the attack, the death, the
// animator mapping and what touching the boy does.
//
// Models face their negative forward axis: a base turn toward a point looks away from it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/enemies/EnemyState.h"
#include "game/enemies/EnemyType.h"
#include "game/sound/SoundType.h"

template <class T>
class Reflector;
class Animator;
class ParticleSystem;
class Rigidbody;

class BaseEnemy : public Component {
 public:
  EnemyType enemyType = EnemyType::Villan;  // set by the concrete enemy at start
  EnemyState currEnemyState = EnemyState::Idle;
  EnemyState initialEnemyState = EnemyState::Idle;
  Ref<Rigidbody> m_Rigidbody;  // the own object's body when not set
  Ref<Animator> m_Animator;    // the own object's or a child's when not set
  std::string idleParam = "IsIdle";
  std::string walkingParam = "IsWalking";
  std::string fallingParam = "IsFalling";
  std::string landingParam = "IsLanding";
  std::string attackingParam = "IsAttacking";
  std::string eatingParam = "IsEating";
  bool canAttackRightward = false;
  bool canAttackLeftward = false;
  bool isPatrolling = false;
  std::vector<Ref<Transform>> patrolPoints;
  std::int32_t currPatrolPointIndex = 0;
  Ref<Transform> targetPatrolPoint;
  Ref<Transform> attackDetectionOrigin;  // one-sided sweeps start here; also the muzzle
  SoundType attackSoundType = SoundType::CutSound;
  SoundType dieSoundType = SoundType::CutSound;
  Ref<ParticleSystem> bloodParticles;
  std::vector<Ref<Rigidbody>> ragdollRBs;
  bool ragdollOffOnCollision = false;  // freeze the ragdoll 1.5 s after death
  std::vector<Ref<Transform>> jumpPoints;
  std::vector<Vector3> curvePoints;
  std::int32_t currJumpPointIndex = 0;
  float curSpeed = 0;
  float jumpSpeed = 100;
  float jumpSpeedMultiplier = 1;
  AnimationCurve jumpCurve;  // speed over the jump's progress (0..1)
  LayerMask targetLayer;
  LayerMask groundLayer;
  float moveSpeed = 0;
  float rotateSpeed = 0;  // seconds per turn, despite the name
  float groundDistance = 0;
  float landingDistance = 0;
  float landingTimer = 0.8f;
  float attackSpeed = 0;
  bool isRotating = false;
  bool isLanded = false;  // the landing countdown has run out
  bool isDead = false;
  Vector3 targetPosition;  // where the attack goes

  static constexpr float kLandingSeconds = 0.8f;
  static constexpr float kPatrolReach = 0.1f;
  static constexpr float kJumpSampleReach = 0.5f;
  static constexpr float kFootOffset = 0.35f;
  static constexpr float kSweepDistance = 100.0f;

  static void Reflect(Reflector<BaseEnemy>& r);

  // The start-up step, the per-frame step and the trigger reaction; concrete enemies run these
  // from their own versions.
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;

  // The only way the state changes.
  virtual void ChangeEnemyState(EnemyState newState) = 0;
  virtual void ChangeEnemyAnimState() = 0;
  virtual void Attack() = 0;
  // Called by hazards, the bomb blast and a bear running into this enemy.
  virtual void Die() = 0;

  void Patrol();
  IEnumerator Rotate(Quaternion targetRotation);
  void JumpMovement();
  bool IsAboutToLand();
  bool IsLanded();
  bool CanFall();
  bool CanAttack();
  void EnableBloodParticlesEffect();
  void GenerateCurvePoints();
  Vector3 CalculateBezierPoint(float t, const std::vector<Ref<Transform>>& points);
  static std::int32_t BinomialCoefficient(std::int32_t n, std::int32_t k);
  void DrawBox(const Vector3& sourcePos, const Vector3& boxSize, const Vector3& dir, bool hitSomething);

 protected:
  // Starts a turn whose negative forward axis ends pointing at `point` (horizontally).
  void TurnAwayFrom(const Vector3& point);
  // Entering Jumping: a fresh curve from the jump points, walked from its first sample.
  void RestartJump();
  // The state change both kinds share: the new state, and a fresh jump on entering Jumping.
  void SetState(EnemyState newState);
  // The animator flag of a state (none for Dead, and for Eating unless the enemy eats).
  const std::string& AnimParamOf(EnemyState state, bool eats) const;
  // Sets the six animator flags false, then `param` true (none when empty).
  void SetOnlyAnimFlag(const std::string& param);
  // The attack or death sound through the sound service, when there is one.
  static void PlaySound(SoundType type);
  // Body and every ragdoll part kinematic or not (missing ones skipped).
  static void SetBodiesKinematic(Rigidbody* body, const std::vector<Ref<Rigidbody>>& parts, bool kinematic);
  // Destroys every collider on the own object, then the rigid body.
  void RemoveOwnBodies();
};
