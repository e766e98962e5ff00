#pragma once
// A stand-alone gunman: watches along a ray to the world right and fires one bullet, once, when
// something on its player layer crosses it.
#include "engine/Engine.h"

template <class T>
class Reflector;

class ShooterVillan : public Component {
 public:
  Ref<Transform> ShootPoint;  // the muzzle
  LayerMask playerLayer;      // what the sight ray sees
  bool IsShootDone = false;   // the one shot is fired
  Ref<GameObject> BulletPrefab;  // template; must carry a rigid body

  static constexpr float kSightDistance = 20.0f;
  static constexpr float kShotImpulse = 100.0f;

  static void Reflect(Reflector<ShooterVillan>& r);
  void Update() override;
  void PlayShoot();
};
