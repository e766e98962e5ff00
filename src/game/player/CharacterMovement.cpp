/*
 * Moves the boy in the way his current state asks for. Character raises an event at each state
 * change, and CharacterStateChanged turns it into animator flags and the mode flags startRunning,
 * isFalling and isJumping. Update then carries out one mode per frame: an extra push while
 * falling, a level run from route point to route point, or a flight along a sampled curve. A
 * finished jump hands control back by setting Falling on the Character. Route points advance by
 * distance or by trigger contact, through the same index.
 */
#include "game/player/CharacterMovement.h"

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "game/player/BezierPath.h"
#include "game/player/Character.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

// subscribedTo_ is not registered: it is set in Start and belongs to the running object only.
void CharacterMovement::Reflect(Reflector<CharacterMovement>& r) {
  r.Field("character", &CharacterMovement::character)
      .Field("m_Rigidbody", &CharacterMovement::m_Rigidbody)
      .Field("destPoints", &CharacterMovement::destPoints)
      .Field("jumpPoints", &CharacterMovement::jumpPoints)
      .Field("curvePoints", &CharacterMovement::curvePoints)
      .Field("targetDest", &CharacterMovement::targetDest)
      .Field("currDestIndex", &CharacterMovement::currDestIndex)
      .Field("currJumpPointIndex", &CharacterMovement::currJumpPointIndex)
      .Field("curSpeed", &CharacterMovement::curSpeed)
      .Field("jumpSpeed", &CharacterMovement::jumpSpeed)
      .Field("jumpSpeedMultiplier", &CharacterMovement::jumpSpeedMultiplier)
      .Field("jumpCurve", &CharacterMovement::jumpCurve)
      .Field("rotateSpeed", &CharacterMovement::rotateSpeed)
      .Field("moveSpeed", &CharacterMovement::moveSpeed)
      .Field("fallingCurve", &CharacterMovement::fallingCurve)
      .Field("groundLayer", &CharacterMovement::groundLayer)
      .Field("animController", &CharacterMovement::animController)
      .Field("runningParam", &CharacterMovement::runningParam)
      .Field("hangingParam", &CharacterMovement::hangingParam)
      .Field("fallingParam", &CharacterMovement::fallingParam)
      .Field("landingParam", &CharacterMovement::landingParam)
      .Field("happyParam", &CharacterMovement::happyParam)
      .Field("startRunning", &CharacterMovement::startRunning)
      .Field("isFalling", &CharacterMovement::isFalling)
      .Field("isJumping", &CharacterMovement::isJumping)
      .Field("fallDistance", &CharacterMovement::fallDistance)
      .Method("SetNextTargetDestination", &CharacterMovement::SetNextTargetDestination)
      .Method("GenerateCurvePoints", &CharacterMovement::GenerateCurvePoints);
}
HW_REGISTER_COMPONENT(CharacterMovement)

void CharacterMovement::Start() {
  // Stands before the first point: SetNextTargetDestination counts up first, so its first call
  // picks index 0.
  currDestIndex = -1;
  if (character) {
    character->OnCharacterStateChanged.Add(this, &CharacterMovement::CharacterStateChanged);
    // Remembered separately so that OnDestroy unsubscribes from the same character even if the
    // public field has been changed.
    subscribedTo_ = character;
  }
}

void CharacterMovement::OnDestroy() {
  if (subscribedTo_) subscribedTo_->OnCharacterStateChanged.Remove(this, &CharacterMovement::CharacterStateChanged);
  subscribedTo_ = nullptr;
}

void CharacterMovement::Update() {
  // Only Dead stops everything. Happy is let through, so a boy who wins in mid-jump still finishes
  // his curve.
  if (!character || character->currState == CharacterState::Dead) return;
  // The order settles which mode wins when several flags are set: falling before running, running
  // before jumping.
  if (isFalling && m_Rigidbody)
    Fall();
  else if (startRunning)
    Move();
  else if (isJumping)
    JumpMovement();
}

void CharacterMovement::SetBool(const std::string& param, bool value) {
  if (animController) animController->SetBool(param, value);
}

void CharacterMovement::CharacterStateChanged() {
  if (!character) return;
  switch (character->currState) {
    case CharacterState::Hanging:
      SetBool(hangingParam, true);
      break;
    case CharacterState::Falling:
      startRunning = false;
      isFalling = true;
      // Measured once, at the start of the fall; Fall uses it as the full height to work out how
      // far down he is.
      fallDistance = GetFallDistance();
      SetBool(landingParam, false);
      SetBool(runningParam, false);
      SetBool(fallingParam, true);
      break;
    case CharacterState::Landing:
      startRunning = false;
      isFalling = false;
      SetBool(fallingParam, false);
      SetBool(runningParam, false);
      SetBool(landingParam, true);
      break;
    case CharacterState::Running:
      SetBool(landingParam, false);
      SetBool(fallingParam, false);
      // startRunning is not set here but by the coroutine, after a short wait.
      StartCoroutine(StartRunningDelay());
      break;
    case CharacterState::Happy:
      // No mode flag is touched: a run is stopped by the LastDestPoint contact, and a jump goes on
      // to its end.
      SetBool(happyParam, true);
      break;
    case CharacterState::Dead:
      startRunning = false;
      isFalling = false;
      if (animController) animController->SetEnabled(false);
      break;
    case CharacterState::Jumping:
      // The curve is sampled once, at take-off, from the jump points' positions at that moment;
      // points that move later don't bend it.
      GenerateCurvePoints();
      startRunning = false;
      isFalling = false;
      isJumping = true;
      SetBool(landingParam, false);
      SetBool(runningParam, false);
      // The jump shares the falling animation flag, so it stays set when the jump turns into a
      // fall.
      SetBool(fallingParam, true);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Falling

float CharacterMovement::GetFallDistance() {
  RaycastHit hit;
  if (Physics::Raycast(transform()->position(), Vector3::down, hit, Mathf::Infinity, groundLayer))
    return hit.distance;
  // Nothing below him. Fall then divides by -1, which clamps to 0 and gives k = 1, the end of the
  // curve.
  return -1.0f;
}

void CharacterMovement::Fall() {
  RaycastHit hit;
  // Without ground below there is no extra push, and gravity alone moves him.
  if (!Physics::Raycast(transform()->position(), Vector3::down, hit, Mathf::Infinity, groundLayer)) return;
  // k grows from 0 at the start of the fall to 1 at the ground. For a fall of 10, with 2.5 still
  // to go, it is 1 - 0.25 = 0.75.
  const float k = 1.0f - Mathf::Clamp01(hit.distance / fallDistance);
  m_Rigidbody->AddForce(Vector3::down * (fallingCurve.Evaluate(k) * Time::deltaTime));
}

// ---------------------------------------------------------------------------------------------
// Running the route

void CharacterMovement::Move() {
  // Covers an empty entry in the route: the index moves on by one and the run goes on in the next
  // frame.
  if (!targetDest) {
    SetNextTargetDestination();
    return;
  }
  Transform* self = transform();
  const Vector3 target = targetDest->position();
  // The target's height is replaced by his own, so he runs level and the distance below ignores
  // how high the point is placed.
  const Vector3 goal(target.x, self->position().y, target.z);
  self->SetPosition(Vector3::MoveTowards(self->position(), goal, moveSpeed * Time::deltaTime));
  // Second way to reach a point, besides its trigger volume. At the last one the target stays as
  // it is, so he remains there.
  if (Vector3::Distance(self->position(), goal) < kReachDistance) {
    Debug::Log("Reached due to target pos difference");
    SetNextTargetDestination();
  }
}

IEnumerator CharacterMovement::StartRunningDelay() {
  // Chosen before the wait, so the turn is already under way when he sets off. After a fall in
  // mid-route the old target is kept and no point is skipped.
  if (!targetDest) SetNextTargetDestination();
  co_await WaitForSeconds(0.1f);
  SetBool(runningParam, true);
  startRunning = true;
  Debug::Log("Start Moving..");
}

void CharacterMovement::SetNextTargetDestination() {
  // With 3 points the index goes 0, 1, 2 and then stays, as 2 equals 3 - 1. An empty route gives
  // -1, which equals the starting index, so nothing is read out of range. The cast keeps that
  // subtraction signed.
  if (currDestIndex == static_cast<std::int32_t>(destPoints.size()) - 1) return;
  ++currDestIndex;
  targetDest = destPoints[currDestIndex];
  if (targetDest) FaceTowards(targetDest->position());
}

void CharacterMovement::FaceTowards(const Vector3& point) {
  // The vector runs from the point to him, so his forward axis ends up pointing away from the
  // point. For him at x = 0 and a point at x = 5 it is (-5, 0, 0). Dropping y keeps him upright.
  Vector3 away = transform()->position() - point;
  away.y = 0;
  StartCoroutine(Rotate(Quaternion::LookRotation(away, Vector3::up)));
}

// rotateSpeed is a duration in seconds, the same for small and large turns; at 0 he turns at once.
// The rotation is taken by value because the coroutine outlives the caller's temporary.
IEnumerator CharacterMovement::Rotate(Quaternion targetRotation) {
  const Quaternion from = transform()->rotation();
  float elapsed = 0;
  while (elapsed < rotateSpeed) {
    transform()->SetRotation(Quaternion::Slerp(from, targetRotation, elapsed / rotateSpeed));
    elapsed += Time::deltaTime;
    co_await NextFrame();
  }
  // The loop ends with its last fraction below 1, so the exact rotation is set here.
  transform()->SetRotation(targetRotation);
}

// ---------------------------------------------------------------------------------------------
// Jumping

void CharacterMovement::GenerateCurvePoints() { curvePoints = BezierPath::GenerateCurvePoints(jumpPoints); }

Vector3 CharacterMovement::CalculateBezierPoint(float t, const std::vector<Ref<Transform>>& points) {
  return BezierPath::CalculateBezierPoint(t, points);
}

std::int32_t CharacterMovement::BinomialCoefficient(std::int32_t n, std::int32_t k) {
  return BezierPath::BinomialCoefficient(n, k);
}

// Follows curvePoints one sample at a time, with currJumpPointIndex as the progress kept between
// frames. An empty curve skips the loop and ends the jump at once.
void CharacterMovement::JumpMovement() {
  const auto samples = static_cast<std::int32_t>(curvePoints.size());
  if (samples > 0) {
    // The speed follows progress by sample count, not by time: at sample 50 of 101 the curve is
    // read at about 0.495.
    jumpSpeedMultiplier = jumpCurve.Evaluate(static_cast<float>(currJumpPointIndex) / static_cast<float>(samples));
    curSpeed = jumpSpeedMultiplier * jumpSpeed;
  }
  Transform* self = transform();
  while (currJumpPointIndex < samples) {
    const Vector3 next = curvePoints[currJumpPointIndex];
    // Samples already within reach are passed in the same frame, so closely spaced ones cost no
    // time. The first one farther away gets this frame's single step, which MoveTowards never lets
    // overshoot.
    if (Vector3::Distance(self->position(), next) < kJumpSampleReach) {
      ++currJumpPointIndex;
      continue;
    }
    self->SetPosition(Vector3::MoveTowards(self->position(), next, curSpeed * Time::deltaTime));
    return;
  }
  isJumping = false;
  // A boy who won (or died) in the air stays so: he only drops to the ground and faces the camera.
  if (character && (character->currState == CharacterState::Happy || character->currState == CharacterState::Dead)) {
    // Character::Update frees the body only in Falling and Landing, so in these states it has to
    // be done here.
    if (m_Rigidbody) m_Rigidbody->SetIsKinematic(false);
    if (Camera* cam = Camera::main()) FaceTowards(cam->transform()->position());
    return;
  }
  // The event runs CharacterStateChanged before this call returns, so isFalling is already set and
  // the fall distance measured from the end of the curve.
  if (character) character->ChangeCharacterState(CharacterState::Falling);
  if (targetDest) FaceTowards(targetDest->position());
}

// ---------------------------------------------------------------------------------------------
// Route triggers

void CharacterMovement::DestPointReached(Collider* other, bool staying) {
  // Switched off first, so that Enter and Stay can't both count the same point and skip the next
  // one.
  other->SetEnabled(false);
  Debug::Log(staying ? "Dest Point! by Stay" : "Dest Point!");
  SetNextTargetDestination();
}

void CharacterMovement::OnTriggerEnter(Collider* other) {
  // Points touched while he is not running are ignored here; OnTriggerStay picks them up if he is
  // still inside when the run starts.
  if (!startRunning || !other) return;
  if (other->CompareTag("Point") || other->CompareTag("DoorDestPoint")) {
    DestPointReached(other, false);
  } else if (other->CompareTag("LastDestPoint")) {
    other->SetEnabled(false);
    // Only the run ends here. The win itself comes from Character, which gets the same contact,
    // and the two work in either order.
    startRunning = false;
    if (Camera* cam = Camera::main()) FaceTowards(cam->transform()->position());
  }
}

void CharacterMovement::OnTriggerStay(Collider* other) {
  if (!startRunning || !other) return;
  // The final point is left to OnTriggerEnter; only points that advance the route are caught up
  // here.
  if (other->CompareTag("Point") || other->CompareTag("DoorDestPoint")) DestPointReached(other, true);
}
