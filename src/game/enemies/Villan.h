#pragma once
// The gunman: patrols, falls and lands like every enemy; when it senses a target it turns and
// fires a bullet that flies to the sensed point; when the boy touches it, it turns, fires
// point-blank and kills him. On death it is thrown as a ragdoll. The cannon aims at living ones.
#include <functional>

#include "game/enemies/BaseEnemy.h"

class Villan : public BaseEnemy {
 public:
  Ref<GameObject> BulletPrefab;   // template; carries a trigger collider tagged "Bullet"
  Ref<GameObject> fireVFXPrefab;  // template of the muzzle flash

  static constexpr float kTurnSeconds = 0.2f;
  static constexpr float kFlashSeconds = 1.0f;

  static void Reflect(Reflector<Villan>& r);
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;

  void ChangeEnemyState(EnemyState newState) override;
  void ChangeEnemyAnimState() override;
  void Attack() override;
  void Die() override;

  void Kinematic();
  void UnKinematic();
  void RagdollOff();

 private:
  // Tweens the world rotation to the negated look angles toward `point`, then runs `done`.
  void TurnToFace(const Vector3& point, std::function<void()> done);
  void SpawnFlash();
  void FireBullet(Vector3 goal, float flightSeconds);
};
