#pragma once
// A hazard: spikes, blades, weights, sliders, chainsaws, springs, cannons and their balls, bombs,
// lasers. `obstacleType` picks the behaviour. The hazard never kills by touch itself: its lethal
// parts are child trigger volumes tagged "Obstacle", deadly to the boy and to enemies only while
// `active` is set. Activate and Deactivate arm and disarm it (cut-triggered props, pits). The
// bomb's blast is the one direct kill.
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "game/obstacles/ObstacleType.h"

template <class T>
class Reflector;
class Animator;
class AudioSource;
class Rigidbody;

class Obstacle : public Component {
 public:
  ObstacleType obstacleType = ObstacleType::Spikes;
  Ref<Rigidbody> m_Rigidbody;
  Ref<Transform> knob;  // the moving part of a slider or chainsaw
  float moveSpeed = 0;  // units per second, sliding and on a path
  Vector3 startPos;     // local positions of the knob's travel
  Vector3 endPos;
  bool movementDir = false;  // slider: heading for endPos; path: turn -90 degrees per segment
  float followPathRotationSpeed = 0;  // seconds per turn on a path
  Ref<AudioSource> chainsawAudioSource;
  float rotationSpeed = 0;  // degrees per second
  bool rotationAxis = false;  // spins the other way when set
  float fallingSpeed = 0;     // extra downward push while falling
  std::vector<Ref<Transform>> jumpPoints;
  std::vector<Vector3> curvePoints;  // a spring's sampled jump curve
  Ref<Animator> springAnimController;
  Ref<Transform> ShootPoint;  // cannon muzzle; aims along its forward axis
  float fireForce = 0;
  Ref<GameObject> cannonBallPrefab;
  Ref<GameObject> cannonVFXPrefab;
  LayerMask characterLayer;
  Ref<Animator> cannonAnimController;
  float fireRateTime = 1;  // cool-down left after a shot
  bool canFire = true;
  float bombRadius = 0;
  Ref<GameObject> bombVFXPrefab;
  float lenght = 0;  // laser beam length
  Ref<AudioSource> laserAudioSource;
  Ref<Transform> PathToFollowParent;  // its children, in order, are a chainsaw's path
  bool followPath = true;
  bool isKinematicOn = true;
  bool active = false;  // armed: moves, acts, and its "Obstacle" volumes kill

  static void Reflect(Reflector<Obstacle>& r);
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider* other) override;

  void Activate();
  void Deactivate();
  void CannonFire();

  void Rotate();
  void Move();
  void FollowPath();
  void Fall();
  void Oscillate();
  void FireOnDetaction();
  void SpawnVFX(GameObject* _vfx, const Vector3& _position, const Quaternion& _rotation,
                const Vector3& _scale, float destroyTime);
  void GenerateCurvePoints();

 private:
  void SoundUpkeep();
  void BombBlast();
  void DisarmBlade();  // a circular blade after it hit the boy or an enemy
  void SetKinematicFrozen();

  bool blasted_ = false;  // one blast, even if several contacts arrive in the same step
};
