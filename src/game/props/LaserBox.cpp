/*
 * Reacts in two stages: the left rope's cut deactivates the obstacle once, and with both ropes cut
 * the joints are destroyed.
 */
#include "game/props/LaserBox.h"

#include "engine/data/Reflect.h"
#include "game/obstacles/Obstacle.h"
#include "game/rope/TQRope.h"
#include "physics/Joint.h"

void LaserBox::Reflect(Reflector<LaserBox>& r) { r.Base<TwoRopeWatch>(); }
HW_REGISTER_COMPONENT(LaserBox)

void LaserBox::Update() {
  if (IsFree(leftRope, leftRopeCount) && !isFree) {
    if (auto* obstacle = GetComponent<Obstacle>()) obstacle->Deactivate();
    isFree = true;
  }
  // Kept outside the isFree guard because the right rope may be cut many frames after the left.
  // The test goes on passing, so joints already marked for destruction are skipped.
  if (IsFree(leftRope, leftRopeCount) && IsFree(rightRope, rightRopeCount))
    for (Joint* joint : GetComponents<Joint>())
      if (!joint->destroyRequested()) Destroy(joint);
}
