#pragma once
// The boy: hangs from his ropes, falls when the last one is cut, lands, runs the level's route
// (CharacterMovement moves him), wins at the final destination and turns into a ragdoll when
// something kills him. Contacts are told apart by tag.
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "game/player/CharacterState.h"

template <class T>
class Reflector;
class Animator;
class ParticleSystem;
class Rigidbody;

namespace TQRope {
class TQRope;
}

class Character : public Component {
 public:
  CharacterState currState = CharacterState::Hanging;
  Ref<Rigidbody> m_Rigidbody;
  Ref<Transform> tiedRope;  // the knot around him; cleared once it is let go
  std::vector<Ref<TQRope::TQRope>> connectedRopes;
  std::vector<std::int32_t> connectedRopePiecesCount;  // segments of each rope at the first frame
  float landingDistance = 0;
  float groundDistance = 0;
  LayerMask groundLayer;
  float wobbleSpeed = 5;
  float wobbleMinMass = 0.9f;
  float wobbleMaxMass = 1;  // the body's mass once he drops from the ropes
  Ref<GameObject> savemeBubble;
  Ref<Animator> characterAnimController;
  Ref<Animator> doorAnimController;
  Ref<ParticleSystem> bloodParticles;
  std::vector<Ref<Rigidbody>> ragdollRBs;  // fixed order: 2 and 4 are pushed to +x, 5 to -x
  Event<> OnCharacterStateChanged;         // after currState changed
  float landingTimer = 0.8f;
  bool isLanded = false;  // the landing countdown has run out
  std::vector<Ref<GameObject>> characterSkins;

  static constexpr float kLandingSeconds = 0.8f;
  static constexpr float kFootSpan = 0.25f;  // feet to either side of his middle, along world x
  static constexpr float kFootRise = 0.2f;

  static void Reflect(Reflector<Character>& r);
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider* other) override;

  void ChangeCharacterState(CharacterState newState);
  void PlayerWon();
  void PlayerLost();
  void PlayerJump();

  bool IsFree();
  bool IsAboutToLand();
  bool IsLanded();
  bool CanFall();
  void Wobble();

  void ReleaseTiedRope();
  void RemoveConnectedRopes();
  void EnableRagdollEffect();
  void EnableBloodParticlesEffect();
  void ReplaceHingeJoint(TQRope::TQRope* prevRope, TQRope::TQRope* newRope);

 private:
  bool GroundUnderFeet(float distance);
  IEnumerator WinSounds();
  void ShowSelectedSkin();
  void StartBubble();

  std::vector<Ref<TQRope::TQRope>> subscribed_;  // ropes whose OnCut we listen to
};
