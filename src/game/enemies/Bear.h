#pragma once
// The bear: runs the enemy state machine, and while idle or walking it looks for food on both
// sides; once it sees food it walks there and eats, and stays busy for good. It charges at a
// target it senses and kills the boy, or another enemy, on touch. On death it goes limp.
#include <functional>

#include "game/enemies/BaseEnemy.h"

class Bear : public BaseEnemy {
 public:
  LayerMask foodLayer;
  bool isEatingFood = false;  // food found: the per-frame step does nothing from then on
  // The bear's own ragdoll pair; the base fields of these names are not read in a bear.
  std::vector<Ref<Rigidbody>> ragdollRBs;
  bool ragdollOffOnCollision = false;

  static constexpr float kFoodStopDistance = 2.0f;
  static constexpr float kTurnSeconds = 0.1f;

  static void Reflect(Reflector<Bear>& r);
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;

  void ChangeEnemyState(EnemyState newState) override;
  void ChangeEnemyAnimState() override;
  void Attack() override;
  void Die() override;

  bool DetectFood();
  void EatFood();
  void Kinematic();
  void UnKinematic();
  void RagdollOff();

 private:
  // Turns to face along +x or -x toward `goal`, then tweens there; `arrived` runs at the end.
  void DashTo(const Vector3& goal, float duration, std::function<void()> arrived);
};
