/*
 * Drives an enemy through a state machine that Update steps once per frame. Movement for the
 * current state runs first, then the sensing casts decide whether to attack, land, recover or
 * fall. Triggers feed in from outside: an obstacle kills, a patrol trigger hands over a route and
 * a jumper starts a jump. Jumps move the transform along precomputed curve points with the body
 * kinematic, while falls are left to physics, so the kinematic flag has to follow the state.
 */
#include "game/enemies/BaseEnemy.h"

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/DebugLines.h"
#include "game/enemies/PatrollingPosTrigg.h"
#include "game/obstacles/Obstacle.h"
#include "game/player/BezierPath.h"
#include "game/run/StoryState.h"
#include "game/sound/SoundManager.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace {

// Half extents, so the swept box is a cube one unit wide.
const Vector3 kSweepHalfExtents{0.5f, 0.5f, 0.5f};

std::string HitName(const RaycastHit& hit) { return hit.collider ? hit.collider->gameObject()->name : std::string(); }

// The sweep's hit counts as a target unless it is untagged.
bool Tagged(const RaycastHit& hit) { return hit.collider && !hit.collider->CompareTag("Untagged"); }

// Replays read an enemy's end state by name; a dead one reads "Dead" whatever state it died in.
const bool kInStory = StoryState::Register<BaseEnemy>([](const BaseEnemy& e) {
  return e.isDead ? std::string("Dead") : EnumName(e.currEnemyState);
});

}  // namespace

void BaseEnemy::Reflect(Reflector<BaseEnemy>& r) {
  // currEnemyState can be set from data, but Start overwrites it with initialEnemyState.
  r.Field("enemyType", &BaseEnemy::enemyType)
      .Field("currEnemyState", &BaseEnemy::currEnemyState)
      .Field("initialEnemyState", &BaseEnemy::initialEnemyState)
      .Field("m_Rigidbody", &BaseEnemy::m_Rigidbody)
      .Field("m_Animator", &BaseEnemy::m_Animator)
      .Field("idleParam", &BaseEnemy::idleParam)
      .Field("walkingParam", &BaseEnemy::walkingParam)
      .Field("fallingParam", &BaseEnemy::fallingParam)
      .Field("landingParam", &BaseEnemy::landingParam)
      .Field("attackingParam", &BaseEnemy::attackingParam)
      .Field("eatingParam", &BaseEnemy::eatingParam)
      .Field("canAttackRightward", &BaseEnemy::canAttackRightward)
      .Field("canAttackLeftward", &BaseEnemy::canAttackLeftward)
      .Field("isPatrolling", &BaseEnemy::isPatrolling)
      .Field("patrolPoints", &BaseEnemy::patrolPoints)
      .Field("currPatrolPointIndex", &BaseEnemy::currPatrolPointIndex)
      .Field("targetPatrolPoint", &BaseEnemy::targetPatrolPoint)
      .Field("attackDetectionOrigin", &BaseEnemy::attackDetectionOrigin)
      .Field("attackSoundType", &BaseEnemy::attackSoundType)
      .Field("dieSoundType", &BaseEnemy::dieSoundType)
      .Field("bloodParticles", &BaseEnemy::bloodParticles)
      .Field("ragdollRBs", &BaseEnemy::ragdollRBs)
      .Field("ragdollOffOnCollision", &BaseEnemy::ragdollOffOnCollision)
      .Field("jumpPoints", &BaseEnemy::jumpPoints)
      .Field("curvePoints", &BaseEnemy::curvePoints)
      .Field("currJumpPointIndex", &BaseEnemy::currJumpPointIndex)
      .Field("curSpeed", &BaseEnemy::curSpeed)
      .Field("jumpSpeed", &BaseEnemy::jumpSpeed)
      .Field("jumpSpeedMultiplier", &BaseEnemy::jumpSpeedMultiplier)
      .Field("jumpCurve", &BaseEnemy::jumpCurve)
      .Field("targetLayer", &BaseEnemy::targetLayer)
      .Field("groundLayer", &BaseEnemy::groundLayer)
      .Field("moveSpeed", &BaseEnemy::moveSpeed)
      .Field("rotateSpeed", &BaseEnemy::rotateSpeed)
      .Field("groundDistance", &BaseEnemy::groundDistance)
      .Field("landingDistance", &BaseEnemy::landingDistance)
      .Field("landingTimer", &BaseEnemy::landingTimer)
      .Field("attackSpeed", &BaseEnemy::attackSpeed)
      .Field("isRotating", &BaseEnemy::isRotating)
      .Field("isLanded", &BaseEnemy::isLanded)
      .Field("isDead", &BaseEnemy::isDead)
      .Field("targetPosition", &BaseEnemy::targetPosition)
      .Method("Die", &BaseEnemy::Die)
      .Method("Attack", &BaseEnemy::Attack)
      .Method("GenerateCurvePoints", &BaseEnemy::GenerateCurvePoints)
      .Method("EnableBloodParticlesEffect", &BaseEnemy::EnableBloodParticlesEffect);
}
HW_REGISTER_COMPONENT(BaseEnemy)

// ---------------------------------------------------------------------------------------------
// Start-up and the per-frame step

void BaseEnemy::Start() {
  // References wired in data win; the lookup only fills the gaps.
  if (!m_Rigidbody) m_Rigidbody = GetComponent<Rigidbody>();
  if (!m_Animator) m_Animator = GetComponentInChildren<Animator>();
  currEnemyState = initialEnemyState;
  if (isPatrolling) {
    currPatrolPointIndex = 0;
    // For a patrolling enemy the first route point replaces a target set in data.
    if (!patrolPoints.empty()) targetPatrolPoint = patrolPoints.front();
  }
  if (targetPatrolPoint) {
    TurnAwayFrom(targetPatrolPoint->position());
    ChangeEnemyState(EnemyState::Walking);
  }
}

void BaseEnemy::Update() {
  if (isDead) return;
  // Runs before the checks, so a jump that ends here can be seen as a fall and begin landing in
  // the same frame.
  if (currEnemyState == EnemyState::Jumping) JumpMovement();

  if (currEnemyState == EnemyState::Landing && !isLanded) {
    // isLanded means that the landing time has run out, not that the ground was touched. The timer
    // is reloaded here for the next landing, so the value from data applies only to the first one.
    landingTimer -= Time::deltaTime;
    if (landingTimer <= 0) {
      isLanded = true;
      landingTimer = kLandingSeconds;
    }
  }

  if (currEnemyState == EnemyState::Walking && isPatrolling && targetPatrolPoint) {
    Patrol();
    isLanded = false;
  }

  // Each of these sees what the ones before left; an attack or a landing ends the checks.
  bool decided = false;
  // CanAttack stores targetPosition when it succeeds, so it must come before Attack. Attack itself
  // runs while the state is still Idle or Walking.
  if ((currEnemyState == EnemyState::Idle || currEnemyState == EnemyState::Walking) && CanAttack()) {
    Attack();
    ChangeEnemyState(EnemyState::Attacking);
    isLanded = false;
    decided = true;
  }
  if (!decided && currEnemyState == EnemyState::Falling && IsAboutToLand()) {
    ChangeEnemyState(EnemyState::Landing);
    isLanded = false;
    decided = true;
  }
  if (!decided) {
    // Recovery needs both the ground ray, IsLanded(), and the elapsed landing time, isLanded.
    if (currEnemyState == EnemyState::Landing && IsLanded() && isLanded) {
      ChangeEnemyState(isPatrolling ? EnemyState::Walking : EnemyState::Idle);
      isLanded = false;
    } else if ((currEnemyState == EnemyState::Idle || currEnemyState == EnemyState::Walking ||
                currEnemyState == EnemyState::Attacking) &&
               CanFall()) {
      if (m_Rigidbody) {
        // Must precede the push, because a kinematic body does not respond to forces.
        m_Rigidbody->SetIsKinematic(false);
        m_Rigidbody->AddForce(-transform()->up() * 5.0f, ForceMode::Impulse);
      }
      ChangeEnemyState(EnemyState::Falling);
      isLanded = false;
    }
  }

  // Covers the falls that did not come through the branch above: after a jump the body is still
  // kinematic from the Jumper trigger and would hang in the air.
  if (m_Rigidbody && (currEnemyState == EnemyState::Falling || currEnemyState == EnemyState::Landing) &&
      m_Rigidbody->isKinematic())
    m_Rigidbody->SetIsKinematic(false);
}

// ---------------------------------------------------------------------------------------------
// Patrol and turns

void BaseEnemy::Patrol() {
  if (patrolPoints.empty() || !isPatrolling || !targetPatrolPoint) return;
  Transform* self = transform();
  const Vector3 target = targetPatrolPoint->position();
  // The goal takes the enemy's own height, so only the horizontal distance counts and a point
  // placed above or below the ground can still be reached.
  const Vector3 goal(target.x, self->position().y, target.z);
  self->SetPosition(Vector3::MoveTowards(self->position(), goal, moveSpeed * Time::deltaTime));
  if (Vector3::Distance(self->position(), goal) >= kPatrolReach) return;

  ++currPatrolPointIndex;
  // Wraps to the start: with three points the index runs 0, 1, 2, 0.
  if (currPatrolPointIndex >= static_cast<std::int32_t>(patrolPoints.size())) currPatrolPointIndex = 0;
  targetPatrolPoint = patrolPoints[currPatrolPointIndex];
  if (!targetPatrolPoint) return;
  // Points from the target to the enemy, because the enemy's front is its negative forward axis;
  // CanAttack relies on the same convention.
  Vector3 dir = self->position() - targetPatrolPoint->position();
  dir.y = 0;
  Debug::Log(fmt::format("Dir Target Rotation = ({:.2f}, {:.2f}, {:.2f})", dir.x, dir.y, dir.z));
  // Patrols run along the world x axis: face along it only.
  StartCoroutine(Rotate(Quaternion::LookRotation({dir.x, 0.0f, 0.0f})));
}

// Turning the forward axis away from the point makes the front, -forward, face it. Dropping y
// keeps the enemy upright.
void BaseEnemy::TurnAwayFrom(const Vector3& point) {
  Vector3 away = transform()->position() - point;
  away.y = 0;
  StartCoroutine(Rotate(Quaternion::LookRotation(away)));
}

// rotateSpeed is a duration in seconds, not a rate: with 0.5 the turn is half done after 0.25 s.
// Zero or less skips the loop, and with it the division, and snaps to the target. While isRotating
// is set, CanAttack refuses.
IEnumerator BaseEnemy::Rotate(Quaternion targetRotation) {
  const Quaternion from = transform()->rotation();
  isRotating = true;
  float elapsed = 0;
  while (elapsed < rotateSpeed) {
    transform()->SetRotation(Quaternion::Slerp(from, targetRotation, elapsed / rotateSpeed));
    elapsed += Time::deltaTime;
    co_await NextFrame();
  }
  // The last step of the loop stops short of the full turn, so the exact rotation is set here.
  transform()->SetRotation(targetRotation);
  isRotating = false;
}

// ---------------------------------------------------------------------------------------------
// Jumps

void BaseEnemy::RestartJump() {
  GenerateCurvePoints();
  currJumpPointIndex = 0;
}

// Entering Jumping rebuilds the curve and rewinds the index; without that JumpMovement would go on
// from where the last jump stopped.
void BaseEnemy::SetState(EnemyState newState) {
  currEnemyState = newState;
  if (newState == EnemyState::Jumping) RestartJump();
}

const std::string& BaseEnemy::AnimParamOf(EnemyState state, bool eats) const {
  // Static because the function returns a reference, which must stay valid after the call.
  static const std::string none;
  switch (state) {
    case EnemyState::Idle: return idleParam;
    case EnemyState::Walking: return walkingParam;
    case EnemyState::Jumping:
    // Jumping and Falling share one flag, so the animation carries on when a jump turns into a
    // fall.
    case EnemyState::Falling: return fallingParam;
    case EnemyState::Landing: return landingParam;
    case EnemyState::Attacking: return attackingParam;
    // An enemy that does not eat gets the empty name, which makes SetOnlyAnimFlag clear the flags
    // and set none.
    case EnemyState::Eating: return eats ? eatingParam : none;
    case EnemyState::Dead: break;
  }
  return none;
}

void BaseEnemy::GenerateCurvePoints() { curvePoints = BezierPath::GenerateCurvePoints(jumpPoints); }

Vector3 BaseEnemy::CalculateBezierPoint(float t, const std::vector<Ref<Transform>>& points) {
  return BezierPath::CalculateBezierPoint(t, points);
}

std::int32_t BaseEnemy::BinomialCoefficient(std::int32_t n, std::int32_t k) {
  return BezierPath::BinomialCoefficient(n, k);
}

void BaseEnemy::JumpMovement() {
  if (currEnemyState != EnemyState::Jumping) return;
  const auto samples = static_cast<std::int32_t>(curvePoints.size());
  if (samples > 0) {
    // The speed follows the share of samples passed, not time: at sample 10 of 20 the curve is
    // read at 0.5. The check above avoids dividing by zero when there is no curve.
    jumpSpeedMultiplier = jumpCurve.Evaluate(static_cast<float>(currJumpPointIndex) / static_cast<float>(samples));
    curSpeed = jumpSpeedMultiplier * jumpSpeed;
  }
  Transform* self = transform();
  // Skips the samples already within reach, then takes a single step towards the first one that is
  // not. This keeps closely spaced samples from costing a frame each.
  while (currJumpPointIndex < samples) {
    const Vector3 next = curvePoints[currJumpPointIndex];
    if (Vector3::Distance(self->position(), next) >= kJumpSampleReach) {
      self->SetPosition(Vector3::MoveTowards(self->position(), next, curSpeed * Time::deltaTime));
      return;
    }
    ++currJumpPointIndex;
  }
  // Reached when the samples are used up, or at once when the curve is empty.
  ChangeEnemyState(EnemyState::Falling);
  // The jump may have carried the enemy past its patrol point, so it turns to face that point
  // again.
  if (targetPatrolPoint) TurnAwayFrom(targetPatrolPoint->position());
}

// ---------------------------------------------------------------------------------------------
// Sensing

bool BaseEnemy::IsAboutToLand() {
  RaycastHit hit;
  if (!Physics::Raycast(transform()->position(), Vector3::down, hit, landingDistance, groundLayer)) return false;
  Debug::Log("Ray hit: " + HitName(hit));
  return true;
}

bool BaseEnemy::IsLanded() {
  RaycastHit hit;
  // Starts 0.1 above the position so that a pivot resting on the ground, or slightly in it, still
  // hits. The ray therefore reaches groundDistance - 0.1 below the pivot: 0.2 for a distance of
  // 0.3.
  if (!Physics::Raycast(transform()->position() + Vector3::up * 0.1f, Vector3::down, hit, groundDistance, groundLayer))
    return false;
  Debug::Log("Ray hit: " + HitName(hit));
  return true;
}

// Casts one ray per foot, offset along the world x axis, and reports a fall only when both miss,
// so an enemy with one foot over an edge stays put. The rays start 0.5 up and are 1.25 *
// landingDistance long; for a landingDistance of 1 they reach 0.75 below the pivot.
bool BaseEnemy::CanFall() {
  const Vector3 raised = transform()->position() + Vector3::up * 0.5f;
  const float length = 1.25f * landingDistance;
  // Ground under one foot settles it: the other is not cast.
  if (Physics::Raycast(raised - Vector3::right * kFootOffset, Vector3::down, length, groundLayer)) return false;
  return !Physics::Raycast(raised + Vector3::right * kFootOffset, Vector3::down, length, groundLayer);
}

bool BaseEnemy::CanAttack() {
  if (isRotating) return false;
  // Used only by the one-sided sweep at the end. An enemy with neither flag set looks along its
  // front.
  const Vector3 dir = canAttackRightward  ? Vector3::right
                      : canAttackLeftward ? Vector3::left
                                          : -transform()->forward();
  const Vector3 own = transform()->position();

  // A patrolling enemy sweeps both sides, whatever its direction flags say.
  if (isPatrolling || (canAttackRightward && canAttackLeftward)) {
    RaycastHit right, left;
    const bool hitRight = Physics::BoxCast(own, kSweepHalfExtents, Vector3::right, right, Quaternion::identity,
                                           kSweepDistance, targetLayer);
    // The left side only counts when the right holds no target: not swept otherwise.
    const bool rightTarget = hitRight && Tagged(right);
    // Right goes first, so with targets on both sides the right one is attacked.
    const bool hitLeft = !rightTarget && Physics::BoxCast(own, kSweepHalfExtents, Vector3::left, left,
                                                          Quaternion::identity, kSweepDistance, targetLayer);
    const RaycastHit* target = nullptr;
    Vector3 sweep;
    // One of its own kind in the way blocks the attack, whatever the other side holds.
    auto sameKind = [this](const RaycastHit& hit) {
      const auto* other = hit.collider->GetComponent<BaseEnemy>();
      return other && other->enemyType == enemyType;
    };
    if (rightTarget) {
      if (sameKind(right)) return false;
      target = &right;
      sweep = Vector3::right;
    } else if (hitLeft && Tagged(left)) {
      if (sameKind(left)) return false;
      target = &left;
      sweep = Vector3::left;
    }
    if (!target) return false;
    // Aims half a unit past the contact point and 1.2 up: a hit at (3, 0, 0) on a sweep to the
    // right gives (3.5, 1.2, 0).
    targetPosition = target->point + sweep * 0.5f + Vector3::up * 1.2f;
    return true;
  }

  Debug::Log("Enemy Trigg Simple");
  const Vector3 origin = attackDetectionOrigin ? attackDetectionOrigin->position() : own;
  // Only x and y come from the wired origin; z stays the enemy's own, so the sweep runs in its own
  // plane.
  const Vector3 from(origin.x, origin.y, own.z);
  RaycastHit hit;
  const bool found =
      Physics::BoxCast(from, kSweepHalfExtents, dir, hit, Quaternion::identity, kSweepDistance, targetLayer);
  DrawBox(from, kSweepHalfExtents, dir, found);
  if (!found) return false;
  // Pushed half a unit past the contact like the two-sided case, but without the lift.
  targetPosition = hit.point + dir * 0.5f;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Triggers

void BaseEnemy::OnTriggerEnter(Collider* other) {
  if (!other) return;
  if (other->CompareTag("Obstacle")) {
    // The Obstacle component is looked up on the collider's parent, and one that is not active
    // does no harm.
    Transform* parent = other->transform()->parent();
    Obstacle* obstacle = parent ? parent->GetComponent<Obstacle>() : nullptr;
    if (obstacle && obstacle->active) Die();
  } else if (other->CompareTag("PatrollingPosTrigg") || other->CompareTag("VillanPatrollingPosTrigg")) {
    isPatrolling = true;
    // A trigger without a PatrollingPosTrigg leaves the current route in place, and the enemy
    // starts it again from the first point.
    if (auto* route = other->GetComponent<PatrollingPosTrigg>()) patrolPoints = route->patrollingPositions;
    currPatrolPointIndex = 0;
    targetPatrolPoint = patrolPoints.empty() ? Ref<Transform>() : patrolPoints.front();
    if (targetPatrolPoint) TurnAwayFrom(targetPatrolPoint->position());
  }
  if (other->CompareTag("Jumper")) {
    // JumpMovement sets the position directly, so gravity and contacts must not move the body
    // meanwhile. Update releases it once the enemy is falling.
    if (m_Rigidbody) m_Rigidbody->SetIsKinematic(true);
    ChangeEnemyState(EnemyState::Jumping);
  }
}

// ---------------------------------------------------------------------------------------------
// Effects and shared helpers

void BaseEnemy::EnableBloodParticlesEffect() {
  if (!bloodParticles) return;
  bloodParticles->transform()->SetRotation(Quaternion::LookRotation({0.0f, 27.0f, 0.0f}));
  // The object is activated before Play, since a particle system on an inactive object does not
  // play.
  bloodParticles->gameObject()->SetActive(true);
  bloodParticles->Play();
}

void BaseEnemy::DrawBox(const Vector3& sourcePos, const Vector3& boxSize, const Vector3& dir, bool hitSomething) {
  (void)dir;  // the box is drawn where the sweep starts
  const Color color = hitSomething ? Color::red : Color::green;
  // The index bits choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is (+x, -y,
  // +z), and 7 - i flips all three bits, which gives the opposite corner.
  Vector3 c[8];
  for (int i = 0; i < 8; ++i)
    c[i] = sourcePos + Vector3((i & 1) ? boxSize.x : -boxSize.x, (i & 2) ? boxSize.y : -boxSize.y,
                               (i & 4) ? boxSize.z : -boxSize.z);
  // Twelve edges: corners differing in exactly one axis bit.
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) DebugLines::DrawLine(c[i], c[i | bit], color, 1.0f);
  // The four space diagonals.
  for (int i = 0; i < 4; ++i) DebugLines::DrawLine(c[i], c[7 - i], color, 1.0f);
}

void BaseEnemy::SetOnlyAnimFlag(const std::string& param) {
  if (!m_Animator) return;
  // All six flags are cleared before one is set, so two states are not left on together in the
  // animator.
  for (const std::string* p : {&idleParam, &walkingParam, &fallingParam, &landingParam, &attackingParam, &eatingParam})
    m_Animator->SetBool(*p, false);
  if (!param.empty()) m_Animator->SetBool(param, true);
}

void BaseEnemy::PlaySound(SoundType type) {
  if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(type);
}

// Switches the main body and the ragdoll parts together; null entries are skipped, so a partly
// wired list is fine.
void BaseEnemy::SetBodiesKinematic(Rigidbody* body, const std::vector<Ref<Rigidbody>>& parts, bool kinematic) {
  if (body) body->SetIsKinematic(kinematic);
  for (const auto& part : parts)
    if (part) part->SetIsKinematic(kinematic);
}

void BaseEnemy::RemoveOwnBodies() {
  // Takes only the colliders on this object itself, so those on child objects such as ragdoll
  // parts stay.
  for (Collider* c : GetComponents<Collider>()) Destroy(c);
  if (m_Rigidbody) Destroy(m_Rigidbody.get());
}
