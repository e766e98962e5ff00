/*
 * Pushes the body along x with a force whose direction flips each time the timer runs out, after
 * which the timer restarts at one second.
 */
#include "game/player/Wooble.h"

#include "engine/data/Reflect.h"
#include "physics/Rigidbody.h"

void Wooble::Reflect(Reflector<Wooble>& r) {
  r.Field("rb", &Wooble::rb).Field("force", &Wooble::force).Field("timer", &Wooble::timer).Field("dir", &Wooble::dir);
}
HW_REGISTER_COMPONENT(Wooble)

void Wooble::Start() { rb = GetComponent<Rigidbody>(); }

void Wooble::Update() {
  if (timer > 0) {
    timer -= Time::deltaTime;
    if (rb) rb->AddForce(Vector3::right * (force * dir));
  } else {
    timer = 1;
    dir = -dir;
  }
}
