#pragma once
// Turns the boy's state into motion and animation: the animator's flags, an extra pull while he
// falls, the run along the level's route points with a turn towards each, the flight along a
// jump curve, and the turn to the camera at the final destination.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;
class Animator;
class Character;
class Rigidbody;

class CharacterMovement : public Component {
 public:
  Ref<Character> character;
  Ref<Rigidbody> m_Rigidbody;
  std::vector<Ref<Transform>> destPoints;  // the route; the last carries the final trigger
  std::vector<Ref<Transform>> jumpPoints;  // control points of the jump curve
  std::vector<Vector3> curvePoints;        // the sampled jump path
  Ref<Transform> targetDest;
  std::int32_t currDestIndex = -1;
  std::int32_t currJumpPointIndex = 0;
  float curSpeed = 0;
  float jumpSpeed = 100;  // at curve value 1
  float jumpSpeedMultiplier = 1;
  AnimationCurve jumpCurve;  // speed over the jump's progress
  float rotateSpeed = 0;     // seconds per turn
  float moveSpeed = 0;
  AnimationCurve fallingCurve;  // extra pull from where the fall began (0) to the ground (1)
  LayerMask groundLayer;
  Ref<Animator> animController;
  std::string runningParam = "IsRunning";
  std::string hangingParam = "IsHanging";
  std::string fallingParam = "IsFalling";
  std::string landingParam = "IsLanding";
  std::string happyParam = "IsHappy";
  bool startRunning = false;
  bool isFalling = false;
  bool isJumping = false;
  float fallDistance = 0;  // height above ground when the fall began, -1 without ground

  static constexpr float kReachDistance = 0.1f;
  static constexpr float kJumpSampleReach = 0.5f;

  static void Reflect(Reflector<CharacterMovement>& r);
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;

  void CharacterStateChanged();
  void SetNextTargetDestination();
  void Move();
  void JumpMovement();
  void Fall();
  float GetFallDistance();
  void GenerateCurvePoints();
  Vector3 CalculateBezierPoint(float t, const std::vector<Ref<Transform>>& points);
  static std::int32_t BinomialCoefficient(std::int32_t n, std::int32_t k);

  IEnumerator StartRunningDelay();
  IEnumerator Rotate(Quaternion targetRotation);

 private:
  void SetBool(const std::string& param, bool value);
  // Turns him to face `point`: the model looks along its back axis.
  void FaceTowards(const Vector3& point);
  void DestPointReached(Collider* other, bool staying);

  Ref<Character> subscribedTo_;
};
