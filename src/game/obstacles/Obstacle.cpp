/*
 * Drives many kinds of hazard from one component by switching on obstacleType. Start readies the
 * body, curve, sound or beams that a type needs, and Update moves the hazard while active is set.
 * Activate and Deactivate flip that flag and also release or freeze the body. Falling types depend
 * on both parts: the flag lets Fall push, and a body that is not kinematic can respond. A chainsaw
 * on a path differs, because Activate starts a looping tween that carries its knob without further
 * work in Update.
 */
#include "game/obstacles/Obstacle.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "game/addons/Prefs.h"
#include "game/managers/GameManager.h"
#include "game/player/BezierPath.h"
#include "game/sound/SoundManager.h"
#include "physics/ForceMode.h"
#include "physics/Rigidbody.h"

// Members are registered under string names, so renaming one in C++ does not change the name it is
// registered by.
void Obstacle::Reflect(Reflector<Obstacle>& r) {
  r.Field("obstacleType", &Obstacle::obstacleType)
      .Field("m_Rigidbody", &Obstacle::m_Rigidbody)
      .Field("knob", &Obstacle::knob)
      .Field("moveSpeed", &Obstacle::moveSpeed)
      .Field("startPos", &Obstacle::startPos)
      .Field("endPos", &Obstacle::endPos)
      .Field("movementDir", &Obstacle::movementDir)
      .Field("followPathRotationSpeed", &Obstacle::followPathRotationSpeed)
      .Field("chainsawAudioSource", &Obstacle::chainsawAudioSource)
      .Field("rotationSpeed", &Obstacle::rotationSpeed)
      .Field("rotationAxis", &Obstacle::rotationAxis)
      .Field("fallingSpeed", &Obstacle::fallingSpeed)
      .Field("jumpPoints", &Obstacle::jumpPoints)
      .Field("curvePoints", &Obstacle::curvePoints)
      .Field("springAnimController", &Obstacle::springAnimController)
      .Field("ShootPoint", &Obstacle::ShootPoint)
      .Field("fireForce", &Obstacle::fireForce)
      .Field("cannonBallPrefab", &Obstacle::cannonBallPrefab)
      .Field("cannonVFXPrefab", &Obstacle::cannonVFXPrefab)
      .Field("characterLayer", &Obstacle::characterLayer)
      .Field("cannonAnimController", &Obstacle::cannonAnimController)
      .Field("fireRateTime", &Obstacle::fireRateTime)
      .Field("canFire", &Obstacle::canFire)
      .Field("bombRadius", &Obstacle::bombRadius)
      .Field("bombVFXPrefab", &Obstacle::bombVFXPrefab)
      .Field("lenght", &Obstacle::lenght)
      .Field("laserAudioSource", &Obstacle::laserAudioSource)
      .Field("PathToFollowParent", &Obstacle::PathToFollowParent)
      .Field("followPath", &Obstacle::followPath)
      .Field("isKinematicOn", &Obstacle::isKinematicOn)
      .Field("active", &Obstacle::active)
      .Method("Activate", &Obstacle::Activate)
      .Method("Deactivate", &Obstacle::Deactivate)
      .Method("CannonFire", &Obstacle::CannonFire)
      .Method("Oscillate", &Obstacle::Oscillate)
      .Method("DisarmBlade", &Obstacle::DisarmBlade);
}
HW_REGISTER_COMPONENT(Obstacle)

namespace {

// Without a SoundManager, effects count as off.
bool EffectsOn() {
  SoundManager* sound = SoundManager::Instance;
  return sound && sound->_isSound;
}

}  // namespace

void Obstacle::Start() {
  // Replaces whatever the registered m_Rigidbody field held with the body on this object, which
  // may be none; later uses therefore test for null.
  m_Rigidbody = GetComponent<Rigidbody>();
  if (m_Rigidbody) m_Rigidbody->SetIsKinematic(isKinematicOn);
  if (obstacleType == ObstacleType::Spring) GenerateCurvePoints();
  if (obstacleType == ObstacleType::ChainsawSlider && EffectsOn() && chainsawAudioSource)
    chainsawAudioSource->Play();
  if (obstacleType == ObstacleType::Laser) {
    // The beams: every transform below the obstacle (its own comes first and keeps its scale).
    const std::vector<Transform*> parts = GetComponentsInChildren<Transform>();
    for (size_t i = 1; i < parts.size(); ++i) {
      Vector3 s = parts[i]->localScale();
      // The y scale is set, not multiplied, so the beams' own y scale is lost while x and z are
      // kept.
      s.y = lenght;
      parts[i]->SetLocalScale(s);
    }
  }
}

void Obstacle::Update() {
  SoundUpkeep();
  if (!active) return;
  switch (obstacleType) {
    case ObstacleType::RotatingSpikes:
    case ObstacleType::MovingRotator:
      Rotate();
      break;
    case ObstacleType::RopeSlider:
      Move();
      break;
    case ObstacleType::SpikesFiller:
    case ObstacleType::Weight:
    case ObstacleType::Blade:
    case ObstacleType::CircularBlade:
    case ObstacleType::Bomb:
      Fall();
      break;
    case ObstacleType::ChainsawSlider:
      // The tween started by FollowPath moves this knob; calling Move as well would pull it
      // towards startPos or endPos.
      if (followPath) break;
      Move();
      // Deactivate clears active, so this happens once per activation. Without a GameManager the
      // saw keeps running.
      if (GameManager* game = GameManager::Instance; game && !game->IsGameRunning()) Deactivate();
      break;
    case ObstacleType::Cannon:
      FireOnDetaction();
      break;
    default:
      break;
  }
}

// Looping sounds follow the effects switch whether or not the hazard is armed.
void Obstacle::SoundUpkeep() {
  // Lasers follow the stored preference while chainsaws follow the SoundManager. The isPlaying
  // tests keep a loop from being restarted on every frame.
  if (obstacleType == ObstacleType::Laser && laserAudioSource) {
    const bool on = AddOns::Prefs::SoundsToggle();
    if (!on && laserAudioSource->isPlaying()) laserAudioSource->Stop();
    else if (on && !laserAudioSource->isPlaying()) laserAudioSource->Play();
  }
  if (obstacleType == ObstacleType::ChainsawSlider && chainsawAudioSource && SoundManager::Instance) {
    const bool on = EffectsOn();
    if (!on && chainsawAudioSource->isPlaying()) chainsawAudioSource->Stop();
    if (on && !chainsawAudioSource->isPlaying()) chainsawAudioSource->Play();
  }
}

void Obstacle::Rotate() {
  // Scaling by the frame time makes rotationSpeed degrees per second: 90 over a 0.02 s frame turns
  // 1.8 degrees. rotationAxis only flips the sign.
  const float angle = rotationSpeed * Time::deltaTime;
  transform()->Rotate({0.0f, 0.0f, rotationAxis ? -angle : angle}, Space::Self);
}

void Obstacle::Move() {
  if (!knob) return;
  const Vector3 target = movementDir ? endPos : startPos;
  const Vector3 to = target - knob->localPosition();
  const float distance = to.magnitude();
  // Guards the division: a knob already on its target gets no direction instead of dividing by
  // zero.
  const Vector3 direction = distance > 0.00001f ? to / distance : Vector3::zero;
  knob->SetLocalPosition(knob->localPosition() + direction * moveSpeed * Time::deltaTime);
  // Turns round within 0.1 units of the target, since a frame-sized step would seldom land on it
  // exactly.
  if (Vector3::Distance(knob->localPosition(), target) < 0.1f) movementDir = !movementDir;
}

void Obstacle::FollowPath() {
  if (!knob || !PathToFollowParent || PathToFollowParent->childCount() < 2) return;
  Vector3 euler = knob->eulerAngles();
  Sequence path = Tweens::Sequence();
  for (int i = 0; i + 1 < PathToFollowParent->childCount(); ++i) {
    // Point positions are read once, while the sequence is built, so moving the points later does
    // not change the path.
    const Vector3 from = PathToFollowParent->GetChild(i)->position();
    const Vector3 to = PathToFollowParent->GetChild(i + 1)->position();
    // Travel time comes from the distance, so speed is the same on long and short legs: 6 units at
    // moveSpeed 3 take 2 s. A speed of 0 or less gives a duration of 0 instead of a division by
    // zero.
    const float seconds = moveSpeed > 0 ? Vector3::Distance(from, to) / moveSpeed : 0.0f;
    path.Append(DOMove(knob, to, seconds).SetEase(Ease::Linear));
    // The angle accumulates over the corners: four points make three legs and three turns, 270
    // degrees in all. movementDir picks the direction of the turn.
    euler.z += movementDir ? -90.0f : 90.0f;
    // followPathRotationSpeed is passed as the duration of the turn, so a larger value turns the
    // knob more slowly.
    path.Append(DOLocalRotate(knob, euler, followPathRotationSpeed).SetEase(Ease::Linear));
  }
  // A loop count of -1 repeats without end. The knob is set as the target, which ties the sequence
  // to it.
  path.SetLoops(-1, LoopType::Restart).SetEase(Ease::Linear).SetTarget(knob.get());
}

void Obstacle::Fall() {
  // An impulse scaled by frame time adds up to the same push per second at any frame rate: with
  // fallingSpeed 10, one second gives a total of 10.
  if (m_Rigidbody) m_Rigidbody->AddForce(Vector3::down * fallingSpeed * Time::deltaTime, ForceMode::Impulse);
}

void Obstacle::Oscillate() {
  if (springAnimController) springAnimController->Play("Spring");
  if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(SoundType::Spring);
}

// Overwrites curvePoints, so values loaded into that field for a spring do not survive Start.
void Obstacle::GenerateCurvePoints() { curvePoints = BezierPath::GenerateCurvePoints(jumpPoints); }

void Obstacle::SpawnVFX(GameObject* _vfx, const Vector3& _position, const Quaternion& _rotation,
                        const Vector3& _scale, float destroyTime) {
  // Returning here also skips the removal of a bomb further down, so without an effect template
  // the bomb stays.
  if (!_vfx) return;
  GameObject* vfx = Instantiate(_vfx, _position, _rotation);
  vfx->transform()->SetLocalScale(_scale);
  if (AddOns::Prefs::SoundsToggle())
    if (auto* audio = vfx->GetComponent<AudioSource>()) audio->Play();
  Destroy(vfx, destroyTime);
  // A bomb leaves the level after the same delay as its effect.
  if (obstacleType == ObstacleType::Bomb) Destroy(gameObject(), destroyTime);
}

// Takes the body out of the simulation's control and locks its rotation; an obstacle without a
// body is left as it is.
void Obstacle::SetKinematicFrozen() {
  if (!m_Rigidbody) return;
  m_Rigidbody->SetIsKinematic(true);
  m_Rigidbody->SetFreezeRotation(true);
}

void Obstacle::Activate() {
  active = true;
  switch (obstacleType) {
    case ObstacleType::SpikesFiller:
    case ObstacleType::Weight:
    case ObstacleType::Bomb:
      if (m_Rigidbody) {
        m_Rigidbody->SetIsKinematic(false);
        // These types drop without tumbling; the blades below are released with their rotation
        // setting untouched.
        m_Rigidbody->SetFreezeRotation(true);
      }
      Debug::Log("truw");
      break;
    case ObstacleType::Blade:
    case ObstacleType::CircularBlade:
      if (m_Rigidbody) m_Rigidbody->SetIsKinematic(false);
      break;
    case ObstacleType::ChainsawSlider:
      // Returns at once when there is no path of at least two points, which leaves a plain slider
      // to Move.
      FollowPath();
      break;
    default:
      break;
  }
}

void Obstacle::Deactivate() {
  // Cleared for every type, which ends the per-frame motion in Update; the switch then handles
  // what the flag alone does not stop.
  active = false;
  switch (obstacleType) {
    case ObstacleType::ChainsawSlider:
      if (SoundManager::Instance && chainsawAudioSource) chainsawAudioSource->Stop();
      SetKinematicFrozen();
      break;
    case ObstacleType::Laser: {
      // The beams go; the box itself keeps its body as it is.
      const std::vector<Transform*> parts = GetComponentsInChildren<Transform>(true);
      // Starts at 1 because entry 0 is the obstacle's own transform. The beams are destroyed, not
      // hidden, so a later Activate does not bring them back.
      for (size_t i = 1; i < parts.size(); ++i) Destroy(parts[i]->gameObject());
      break;
    }
    default:
      SetKinematicFrozen();
      break;
  }
}
