/*
 * Casts a sight ray each frame until something on the player layer crosses it, then turns and
 * launches a bullet when the turn completes. IsShootDone is set before the turn starts, so later
 * frames return at once; PlayShoot itself does not test it.
 */
#include "game/enemies/ShooterVillan.h"

#include "engine/data/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "game/enemies/DebugLines.h"
#include "game/run/StoryState.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

void ShooterVillan::Reflect(Reflector<ShooterVillan>& r) {
  r.Field("ShootPoint", &ShooterVillan::ShootPoint)
      .Field("playerLayer", &ShooterVillan::playerLayer)
      .Field("IsShootDone", &ShooterVillan::IsShootDone)
      .Field("BulletPrefab", &ShooterVillan::BulletPrefab)
      .Method("PlayShoot", &ShooterVillan::PlayShoot);
}
HW_REGISTER_COMPONENT(ShooterVillan)

namespace {
const bool kInStory =
    StoryState::Register<ShooterVillan>([](const ShooterVillan& s) { return s.IsShootDone ? "Fired" : "Watching"; });
}  // namespace

void ShooterVillan::Update() {
  if (IsShootDone) return;
  const Vector3 muzzle = ShootPoint ? ShootPoint->position() : transform()->position();
  // Takes the muzzle's x and y but the gunman's own z, so the ray stays in his plane even when the
  // muzzle sits to one side.
  const Vector3 origin(muzzle.x, muzzle.y, transform()->position().z);
  DebugLines::DrawRay(origin, Vector3::right * kSightDistance, Color::green, 1.0f);
  RaycastHit hit;
  if (!Physics::Raycast(origin, Vector3::right, hit, kSightDistance, playerLayer)) return;
  DebugLines::DrawLine(origin, hit.point, Color::red, 5.0f);
  Debug::Log(hit.collider ? hit.collider->gameObject()->name : std::string());
  IsShootDone = true;
  PlayShoot();
}

void ShooterVillan::PlayShoot() {
  DORotate(transform(), {0, 270, 0}, 0.2f).OnComplete([this] {
    if (!BulletPrefab) return;
    GameObject* bullet = Instantiate(BulletPrefab.get());
    bullet->SetActive(true);
    bullet->transform()->SetPosition(ShootPoint ? ShootPoint->position() : transform()->position());
    // An impulse is divided by the mass: 100 on a body of mass 2 adds a speed of 50.
    if (auto* body = bullet->GetComponent<Rigidbody>()) body->AddForce(Vector3::right * kShotImpulse, ForceMode::Impulse);
  });
}
