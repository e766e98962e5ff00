/*
 * Runs the boy as a state machine. Update polls for what physics decides (ropes cut, ground near,
 * ground reached, ground gone), which leads him from Hanging through Falling and Landing to
 * Running, and back to Falling at an edge. Contacts and outside callers push him into Jumping,
 * Happy or Dead instead. After Start, state changes go through ChangeCharacterState, whose event
 * lets CharacterMovement switch to the matching motion. Start has to run before the first Update,
 * because the rope test compares with segment counts recorded there.
 */
#include "game/player/Character.h"

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "game/camera/CameraController.h"
#include "game/managers/GameManager.h"
#include "game/obstacles/Obstacle.h"
#include "game/rope/TQRope.h"
#include "game/shop/UpdateCharacterSkins.h"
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

// A rope counts as cut once its segment count differs from the one seen at the first frame; a
// rope that is gone (cut at its first segment) has no segments left.
int PiecesOf(const TQRope::TQRope* rope) { return rope ? static_cast<int>(rope->pieces.size()) : 0; }

}  // namespace

// Each string is the name its member is registered under, apart from the C++ identifier.
// subscribed_ is not listed, since Start fills it from connectedRopes.
void Character::Reflect(Reflector<Character>& r) {
  r.Field("currState", &Character::currState)
      .Field("m_Rigidbody", &Character::m_Rigidbody)
      .Field("tiedRope", &Character::tiedRope)
      .Field("connectedRopes", &Character::connectedRopes)
      .Field("connectedRopePiecesCount", &Character::connectedRopePiecesCount)
      .Field("landingDistance", &Character::landingDistance)
      .Field("groundDistance", &Character::groundDistance)
      .Field("groundLayer", &Character::groundLayer)
      .Field("wobbleSpeed", &Character::wobbleSpeed)
      .Field("wobbleMinMass", &Character::wobbleMinMass)
      .Field("wobbleMaxMass", &Character::wobbleMaxMass)
      .Field("savemeBubble", &Character::savemeBubble)
      .Field("characterAnimController", &Character::characterAnimController)
      .Field("doorAnimController", &Character::doorAnimController)
      .Field("bloodParticles", &Character::bloodParticles)
      .Field("ragdollRBs", &Character::ragdollRBs)
      .Field("landingTimer", &Character::landingTimer)
      .Field("isLanded", &Character::isLanded)
      .Field("characterSkins", &Character::characterSkins)
      .Method("PlayerWon", &Character::PlayerWon)
      .Method("PlayerLost", &Character::PlayerLost)
      .Method("PlayerJump", &Character::PlayerJump)
      .Method("Wobble", &Character::Wobble)
      .Method("ReleaseTiedRope", &Character::ReleaseTiedRope)
      .Method("RemoveConnectedRopes", &Character::RemoveConnectedRopes)
      .Method("EnableRagdollEffect", &Character::EnableRagdollEffect)
      .Method("EnableBloodParticlesEffect", &Character::EnableBloodParticlesEffect);
}
HW_REGISTER_COMPONENT(Character)

void Character::Start() {
  currState = CharacterState::Hanging;
  for (auto& rope : connectedRopes) {
    // A count is pushed for an empty entry too, before the skip below, because IsFree pairs ropes
    // and counts by index. Counts are appended, so the list is expected to be empty here.
    connectedRopePiecesCount.push_back(PiecesOf(rope.get()));
    if (!rope) continue;
    rope->OnCut.Add(this, &Character::ReplaceHingeJoint);
    // Kept apart from connectedRopes so that OnDestroy unsubscribes from exactly the ropes joined
    // here, even if the public list changes later.
    subscribed_.push_back(rope);
  }
  // Kinematic limbs ignore forces until EnableRagdollEffect hands them to physics.
  for (auto& limb : ragdollRBs)
    if (limb) limb->SetIsKinematic(true);
  StartBubble();
  ShowSelectedSkin();
}

void Character::StartBubble() {
  if (!savemeBubble) return;
  Transform* bubble = savemeBubble->transform();
  bubble->SetLocalPosition({0.858f, 2.659f, -0.367f});
  bubble->SetLocalScale(Vector3::one * 0.8f);
  // Swings between 0.8 and 0.9 of full size, 0.8 seconds each way, without end. The bubble goes at
  // the first press while the game is running, in Update.
  DOScale(bubble, 0.9f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void Character::ShowSelectedSkin() { UpdateCharacterSkins::ShowStoredSkin(characterSkins); }

void Character::OnDestroy() {
  // Ropes may outlive the boy; they must not call back into him.
  for (auto& rope : subscribed_)
    if (rope) rope->OnCut.Remove(this, &Character::ReplaceHingeJoint);
  subscribed_.clear();
}

void Character::Update() {
  GameManager* game = GameManager::Instance;
  if (savemeBubble && game && game->IsGameRunning() && Input::GetMouseButtonDown(0))
    Destroy(savemeBubble.get());

  // Counted before the switch, so the frame that uses up the countdown can already start the run.
  // The timer is refilled at once for the next landing.
  if (currState == CharacterState::Landing && !isLanded) {
    landingTimer -= Time::deltaTime;
    if (landingTimer <= 0) {
      isLanded = true;
      landingTimer = kLandingSeconds;
    }
  }

  switch (currState) {
    case CharacterState::Hanging: {
      const bool free = IsFree();
      if (!free && m_Rigidbody) {
        Wobble();
      } else if (free) {
        // Wobble leaves the mass wherever its swing happened to be; this gives every drop from the
        // ropes the same mass.
        if (m_Rigidbody) m_Rigidbody->SetMass(wobbleMaxMass);
        ChangeCharacterState(CharacterState::Falling);
      }
      break;
    }
    case CharacterState::Falling:
      if (IsAboutToLand()) {
        ChangeCharacterState(CharacterState::Landing);
        Play(SoundType::Landing);
      }
      break;
    case CharacterState::Landing:
      // Both are needed: the rays say that ground is within groundDistance, the flag that the
      // countdown is over. Clearing the flag below makes the next landing wait again.
      if (IsLanded() && isLanded) {
        ChangeCharacterState(CharacterState::Running);
        Play(SoundType::Running);
        isLanded = false;
      }
      break;
    case CharacterState::Running:
      if (CanFall()) {
        if (m_Rigidbody) {
          // The body must be dynamic before the push, as a kinematic one ignores forces.
          m_Rigidbody->SetIsKinematic(false);
          m_Rigidbody->AddForce(-transform()->up() * 5.0f, ForceMode::Impulse);
        }
        ChangeCharacterState(CharacterState::Falling);
      }
      break;
    default:
      break;  // Happy, Dead and Jumping are left by others
  }

  // Gravity must act in these two states. The Jumper contact makes the body kinematic, and
  // CharacterMovement ends a jump by setting Falling without undoing that, so it is undone here.
  // It stands after the switch to cover a state entered in this same frame.
  if ((currState == CharacterState::Falling || currState == CharacterState::Landing) && m_Rigidbody &&
      m_Rigidbody->isKinematic())
    m_Rigidbody->SetIsKinematic(false);
}

void Character::ChangeCharacterState(CharacterState newState) {
  // The state is written before the event because listeners take no argument and read currState
  // themselves. Setting the same state again still raises the event.
  currState = newState;
  OnCharacterStateChanged.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Ground and rope tests

bool Character::IsAboutToLand() {
  RaycastHit hit;
  // The middle ray goes first and the feet are tried only when it misses. landingDistance decides
  // how early the landing animation starts; IsLanded repeats the test with groundDistance for the
  // actual touchdown.
  if (!Physics::Raycast(transform()->position(), Vector3::down, hit, landingDistance, groundLayer))
    return GroundUnderFeet(landingDistance);
  Debug::Log("Ray hit: " + (hit.collider ? hit.collider->gameObject()->name : std::string()));
  return true;
}

bool Character::IsLanded() {
  return Physics::Raycast(transform()->position(), Vector3::down, groundDistance, groundLayer) ||
         GroundUnderFeet(groundDistance);
}

// A boy who comes to rest with his middle over an edge still stands on the ground with one foot;
// the middle ray alone would leave him falling or landing for ever. The feet reach as far down
// as the middle ray, from a little higher so a foot already on the ground still sees it.
bool Character::GroundUnderFeet(float distance) {
  const Vector3 raised = transform()->position() + Vector3::up * kFootRise;
  for (const float side : {-kFootSpan, kFootSpan})
    if (Physics::Raycast(raised + Vector3::right * side, Vector3::down, distance + kFootRise, groundLayer)) return true;
  return false;
}

bool Character::CanFall() {
  const Vector3 raised = transform()->position() + Vector3::up * 0.5f;
  // The rays start 0.5 above his position, so they reach 1.25 * landingDistance - 0.5 below it.
  // With a landingDistance of 2 they are 2.5 long and end 2 below him. At 0.35 to either side they
  // stand wider than the feet of GroundUnderFeet.
  const float length = 1.25f * landingDistance;
  // Ground under one foot settles it: the other is not cast.
  if (Physics::Raycast(raised - Vector3::right * 0.35f, Vector3::down, length, groundLayer)) return false;
  return !Physics::Raycast(raised + Vector3::right * 0.35f, Vector3::down, length, groundLayer);
}

// Compares each rope's segment count with the one recorded in Start. With records of 12 and 9 and
// counts of 7 and 9 now, one rope is cut: the end bodies are released, but the answer is false,
// since 1 of 2 is not all. With no ropes at all 0 equals 0, so he is free at once.
bool Character::IsFree() {
  int cut = 0;
  for (size_t i = 0; i < connectedRopes.size(); ++i) {
    const int recorded = i < connectedRopePiecesCount.size() ? connectedRopePiecesCount[i] : 0;
    if (PiecesOf(connectedRopes[i].get()) != recorded) ++cut;
  }
  if (cut > 0) {
    // This test also changes the scene: from the first cut on, the end bodies of all ropes still
    // present are made dynamic. Setting it again on later frames changes nothing.
    for (auto& rope : connectedRopes) {
      if (!rope || !rope->endPoint) continue;
      if (auto* body = rope->endPoint->GetComponent<Rigidbody>()) body->SetIsKinematic(false);
    }
  }
  return cut == static_cast<int>(connectedRopes.size());
}

void Character::Wobble() {
  if (!m_Rigidbody) return;
  // The mass swings between 0.9 and 1 and back. At a wobbleSpeed of 5 one full swing takes 0.4
  // seconds: at 0.1 seconds p is 0.5 and the mass 0.95, at 0.2 seconds it peaks at 1.
  const float p = Mathf::PingPong(Time::time * wobbleSpeed, 1.0f);
  m_Rigidbody->SetMass(0.9f + 0.1f * p);
}

// ---------------------------------------------------------------------------------------------
// Win and death

void Character::PlayerWon() {
  // Happy is set first, so from here on PlayerLost returns early, even if something deadly touches
  // him while the level is being completed.
  ChangeCharacterState(CharacterState::Happy);
  StartCoroutine(WinSounds());
  if (GameManager* game = GameManager::Instance) game->LevelCompleted();
}

IEnumerator Character::WinSounds() {
  // The waits add up: the win sound comes half a second after the win, the dancing sound a full
  // second after it.
  co_await WaitForSeconds(0.5f);
  Play(SoundType::PlayerWon);
  co_await WaitForSeconds(0.5f);
  Play(SoundType::CharacterDancing);
}

void Character::PlayerLost() {
  if (currState == CharacterState::Happy) return;  // a boy who has won cannot die
  gameObject()->layer = LayerMask::NameToLayer("Obstacle Transparent");
  // An enabled animator would keep writing the limbs' poses and fight the ragdoll.
  if (characterAnimController) characterAnimController->SetEnabled(false);
  ChangeCharacterState(CharacterState::Dead);
  Play(SoundType::CharacterDied);
  // The knot and the ropes are let go while his main body still exists; EnableRagdollEffect below
  // asks for its destruction.
  ReleaseTiedRope();
  EnableBloodParticlesEffect();
  RemoveConnectedRopes();
  EnableRagdollEffect();
  if (CameraController* camera = CameraController::Instance) camera->Shake();
  if (GameManager* game = GameManager::Instance) game->LevelFailed();
  Play(SoundType::PlayerLost);
}

void Character::PlayerJump() { ChangeCharacterState(CharacterState::Jumping); }

void Character::EnableBloodParticlesEffect() {
  if (!bloodParticles) return;
  // Only the direction counts, not the length of 27: the effect's forward axis points straight up
  // in the world, whatever pose he died in.
  bloodParticles->transform()->SetRotation(Quaternion::LookRotation({0.0f, 27.0f, 0.0f}));
  bloodParticles->gameObject()->SetActive(true);
  bloodParticles->Play();
}

void Character::EnableRagdollEffect() {
  // One collider and one body carried the whole boy; from here the limbs move on their own bodies,
  // so both have to go.
  if (auto* own = GetComponent<Collider>()) Destroy(own);
  if (m_Rigidbody) Destroy(m_Rigidbody.get());
  for (size_t i = 0; i < ragdollRBs.size(); ++i) {
    Rigidbody* limb = ragdollRBs[i].get();
    if (!limb) continue;
    limb->SetIsKinematic(false);
    // With the shared pushes below, limbs 2 and 4 get (10, 30, 50), limb 5 gets (-10, 30, 50) and
    // the others (0, 30, 50). These are impulses, so lighter limbs fly off faster. An empty slot
    // is skipped but keeps its index, which the choice of side depends on.
    if (i == 2 || i == 4) limb->AddForce(Vector3::right * 10.0f, ForceMode::Impulse);
    if (i == 5) limb->AddForce(Vector3::left * 10.0f, ForceMode::Impulse);
    limb->AddForce(Vector3::up * 30.0f, ForceMode::Impulse);
    limb->AddForce(Vector3::forward * 50.0f, ForceMode::Impulse);
  }
}

// ---------------------------------------------------------------------------------------------
// Detachments

void Character::ReleaseTiedRope() {
  if (!tiedRope) return;
  if (auto* body = tiedRope->GetComponent<Rigidbody>()) body->SetIsKinematic(false);
  // The knot keeps its place in the world as it leaves his hierarchy, so it falls from where it
  // was instead of following him.
  tiedRope->SetParent(nullptr, true);
  tiedRope->gameObject()->layer = LayerMask::NameToLayer("Obstacle Transparent");
  // Cleared so that a later call, from another ground contact or from his death, does nothing.
  tiedRope = nullptr;
}

void Character::RemoveConnectedRopes() {
  for (Joint* joint : GetComponents<Joint>()) {
    // A joint whose destruction was requested can still be listed, for instance when a ground
    // contact and his death come close together.
    if (joint->destroyRequested()) continue;
    Rigidbody* end = joint->connectedBody();
    Transform* holder = end ? end->transform()->parent() : nullptr;
    if (auto* ropeBody = holder ? holder->GetComponent<Rigidbody>() : nullptr) {
      // The rope's body, found on the parent of the joined end, is stopped and heavily damped, so
      // it doesn't whip away when the joint goes.
      ropeBody->SetVelocity(Vector3::zero);
      ropeBody->SetAngularVelocity(Vector3::zero);
      ropeBody->SetDrag(20.0f);
    }
    Destroy(joint);
  }
}

void Character::ReplaceHingeJoint(TQRope::TQRope* prevRope, TQRope::TQRope* newRope) {
  (void)prevRope;
  (void)newRope;
  Debug::Log("Replace Joint Invoked!");
}

// ---------------------------------------------------------------------------------------------
// Contacts

void Character::OnCollisionEnter(const Collision& collision) {
  Collider* other = collision.collider;
  if (!other) return;
  if (other->CompareTag("Ground")) {
    // The tag alone drops the ropes, but the knot is let go only if the layer is Ground as well. A
    // SpikesFiller that has come to rest has both.
    if (other->gameObject()->layer == LayerMask::NameToLayer("Ground")) ReleaseTiedRope();
    RemoveConnectedRopes();
    if (m_Rigidbody) {
      // Takes out what is left of the fall, so he doesn't slide or bounce on.
      m_Rigidbody->SetVelocity(Vector3::zero);
      m_Rigidbody->SetAngularVelocity(Vector3::zero);
    }
  } else if (other->CompareTag("Pit")) {
    PlayerLost();
  }
}

void Character::OnTriggerEnter(Collider* other) {
  if (!other) return;
  if (other->CompareTag("Obstacle")) {
    // The volume that kills is a direct child of the hazard, so the Obstacle is looked up one
    // level above it. A disarmed hazard is harmless; lasers and circular blades put off their
    // disarming so that this check still finds them active.
    Transform* parent = other->transform()->parent();
    Obstacle* obstacle = parent ? parent->GetComponent<Obstacle>() : nullptr;
    if (obstacle && obstacle->active) PlayerLost();
  } else if (other->CompareTag("LastDestPoint")) {
    PlayerWon();
  } else if (other->CompareTag("DoorDestPoint")) {
    // CharacterMovement gets the same contact and treats it as a route point, so he runs on while
    // the door opens.
    if (doorAnimController) doorAnimController->Play("DoorOpen");
    Play(SoundType::DoorOpen);
  } else if (other->CompareTag("Jumper")) {
    if (currState == CharacterState::Happy || currState == CharacterState::Dead) return;  // both are final
    // Kinematic, so gravity doesn't pull against JumpMovement, which sets his position directly.
    // Update makes the body dynamic again once he is Falling.
    if (m_Rigidbody) m_Rigidbody->SetIsKinematic(true);
    ChangeCharacterState(CharacterState::Jumping);
  } else if (other->CompareTag("Bullet")) {
    // Destroy is given the collider, which takes the bullet's contact away.
    Destroy(other);
    PlayerLost();
  }
}
