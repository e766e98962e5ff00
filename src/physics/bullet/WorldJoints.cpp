// Configurable joints as Bullet 6-DOF spring constraints.
#include <algorithm>
#include <cmath>

#include "physics/bullet/WorldImpl.h"

namespace hw::phys {

namespace {

// Turns joint descriptions into Bullet 6-DOF spring constraints and keeps joint records tied to
// their bodies. CreateJoint and UpdateJoint store the description, enter the record in the bodies'
// joint lists and raise dirty flags; they create no constraint. BuildJoint does that later, taking
// the rest pose from where the bodies are at that moment, so a body moved in between changes the
// rest pose. Joints marked as chain links take the same path but end without a constraint.
constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;
// Bullet's XYZ order needs the middle (y) angle inside +-90 degrees.
constexpr float kMaxSwingDeg = 89.0f;

// Returns a right-handed frame with the joint's x, y and z axes as columns; the constructor takes
// rows, hence the interleaved arguments. With axis and secondary both (0,1,0) the projection
// leaves nothing, the fallback picks y = (0,0,1), and z becomes (1,0,0).
btMatrix3x3 JointBasis(Vector3 axis, Vector3 secondary) {
  btVector3 x = ToBt(axis);
  if (x.length2() < 1e-10f) x = btVector3(1, 0, 0);
  x.normalize();
  btVector3 y = ToBt(secondary);
  y -= x * x.dot(y);
  if (y.length2() < 1e-10f) {
    // Secondary axis missing or parallel to the axis: take any perpendicular one.
    y = x.cross(std::abs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1)).cross(x);
  }
  y.normalize();
  const btVector3 z = x.cross(y);
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// Compares just the fields the joint frames are derived from. A change of limits or drives must
// not count, or each new drive target would make the current pose the rest pose.
bool SameAnchoring(const JointDesc& a, const JointDesc& b) {
  return a.body == b.body && a.connected == b.connected && a.anchor == b.anchor &&
         a.axis == b.axis && a.secondaryAxis == b.secondaryAxis &&
         a.autoConfigureConnectedAnchor == b.autoConfigureConnectedAnchor &&
         a.connectedAnchor == b.connectedAnchor;
}

void Configure(btGeneric6DofSpring2Constraint& c, const JointDesc& d, float erp) {
  for (int i = 0; i < 3; ++i) {
    switch (d.linear[i]) {
      case Motion::Locked: c.setLimit(i, 0.0f, 0.0f); break;
      case Motion::Limited: c.setLimit(i, -std::abs(d.linearLimit), std::abs(d.linearLimit)); break;
      case Motion::Free: c.setLimit(i, 1.0f, -1.0f); break;  // lower above upper: no limit
    }
  }
  // Only the middle angle is capped: a y limit of 120 degrees becomes +-89, while a z limit of 120
  // stays +-120.
  const float swingY = std::min(std::abs(d.angularYLimit), kMaxSwingDeg) * kDeg2Rad;
  const float swingZ = std::abs(d.angularZLimit) * kDeg2Rad;
  // Sorting the x limits matters because Bullet reads lower above upper as free: low 30 and high
  // -20 must become -20 to 30, not an unlimited axis.
  const float lo[3] = {std::min(d.lowAngularXLimit, d.highAngularXLimit) * kDeg2Rad, -swingY, -swingZ};
  const float hi[3] = {std::max(d.lowAngularXLimit, d.highAngularXLimit) * kDeg2Rad, swingY, swingZ};
  const bool allFree = d.angular[0] == Motion::Free && d.angular[1] == Motion::Free &&
                       d.angular[2] == Motion::Free;
  for (int i = 0; i < 3; ++i) {
    switch (d.angular[i]) {
      case Motion::Locked: c.setLimit(3 + i, 0.0f, 0.0f); break;
      case Motion::Limited: c.setLimit(3 + i, lo[i], hi[i]); break;
      case Motion::Free:
        // Past 90 degrees on the middle axis the other two angles flip, which a locked or
        // limited axis would fight; keep it inside its range unless nothing is constrained.
        if (i == 1 && !allFree)
          c.setLimit(4, -kMaxSwingDeg * kDeg2Rad, kMaxSwingDeg * kDeg2Rad);
        else
          c.setLimit(3 + i, 1.0f, -1.0f);
        break;
    }
  }
  // Bullet measures the linear offset from this body to its partner; targets are this body's.
  const float targets[6] = {-d.targetPosition.x, -d.targetPosition.y, -d.targetPosition.z,
                            d.targetAngles.x * kDeg2Rad, d.targetAngles.y * kDeg2Rad,
                            d.targetAngles.z * kDeg2Rad};
  for (int i = 0; i < 6; ++i) {
    const Drive& drive = i < 3 ? d.linearDrive[i] : d.angularDrive[i - 3];
    if (drive.active()) {
      c.enableSpring(i, true);
      c.setStiffness(i, drive.spring);
      c.setDamping(i, drive.damper);
      c.setEquilibriumPoint(i, targets[i]);
    } else {
      c.enableSpring(i, false);
    }
    c.setBounce(i, std::clamp(i < 3 ? d.linearLimitBounce : d.angularLimitBounce[i - 3], 0.0f, 1.0f));
    c.setParam(BT_CONSTRAINT_STOP_ERP, erp, i);
    c.setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, i);
  }
}

}  // namespace

// Needs both bodies' mass frames to be current, since the object-space frames are converted with
// them. The object-space frames are kept in the record, so the constraint can be recreated later
// without losing the rest pose.
void PhysicsWorld::Impl::BuildJoint(JointRec& j) {
  ReleaseJoint(j);
  BodyRec& a = *j.a;
  // Remembered here because the flag is cleared before the chain branch asks.
  const bool reanchored = j.anchorsDirty;
  if (j.anchorsDirty) {
    // The joint's rest pose is the pose the two bodies have now.
    j.frameInObjA = btTransform(JointBasis(j.desc.axis, j.desc.secondaryAxis), ToBt(j.desc.anchor));
    const btTransform worldJoint = a.ObjectPose() * j.frameInObjA;
    if (j.b) {
      const btTransform objB = j.b->ObjectPose();
      // The transpose is the inverse rotation, so both joint frames coincide now and every joint
      // angle starts at zero. With b unrotated at (0,2,0) and the joint at (0,1,0), the automatic
      // anchor below is (0,-1,0).
      j.frameInObjB.setBasis(objB.getBasis().transpose() * worldJoint.getBasis());
      j.frameInObjB.setOrigin(j.desc.autoConfigureConnectedAnchor
                                  ? objB.invXform(worldJoint.getOrigin())
                                  : ToBt(j.desc.connectedAnchor));
    } else {
      j.frameInObjB.setBasis(worldJoint.getBasis());
      j.frameInObjB.setOrigin(j.desc.autoConfigureConnectedAnchor ? worldJoint.getOrigin()
                                                                  : ToBt(j.desc.connectedAnchor));
    }
    j.anchorsDirty = false;
  }
  if (j.chain) {
    // A rebuild that moved no anchor skips this once the length is known, so a stretched link does
    // not take its stretched length as the new rest length.
    if (reanchored || j.chainRest < 0.0f) BuildChainLink(j);
    j.rebuild = false;
    return;
  }
  // Bullet's body transform is the mass frame, not the object frame, so the frames are
  // re-expressed in it. The fixed body used for the world has an identity transform and takes its
  // frame unchanged.
  const btTransform fa = a.principalInverse * j.frameInObjA;
  const btTransform fb = j.b ? j.b->principalInverse * j.frameInObjB : j.frameInObjB;
  btRigidBody& rbB = j.b ? *j.b->rb : btTypedConstraint::getFixedBody();
  j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a.rb, rbB, fa, fb, RO_XYZ);
  Configure(*j.constraint, j.desc, settings.jointErp);
  world->addConstraint(j.constraint.get(), !j.desc.enableCollision);
  j.rebuild = false;
  // A sleeping body would not respond to the new constraint.
  if (a.desc.type == BodyType::Dynamic) a.rb->activate(true);
  if (j.b && j.b->desc.type == BodyType::Dynamic) j.b->rb->activate(true);
}

// The world holds a raw pointer to the constraint, so it must let go before the constraint is
// destroyed. Does nothing for chain links and joints not built yet.
void PhysicsWorld::Impl::ReleaseJoint(JointRec& j) {
  if (!j.constraint) return;
  world->removeConstraint(j.constraint.get());
  j.constraint.reset();
}

// Clears the bodies' lists only; j.a and j.b keep their values, so the caller must reassign them
// or drop the record.
void PhysicsWorld::Impl::DetachJoint(JointRec& j) {
  for (BodyRec* b : {j.a, j.b}) {
    if (!b) continue;
    b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), &j), b->joints.end());
  }
}

// True if some joint between the two bodies turns their mutual collision off. A joint is listed on
// both its bodies, so scanning the shorter list is enough.
bool PhysicsWorld::Impl::Linked(const BodyRec* x, const BodyRec* y) const {
  const BodyRec* fewer = x->joints.size() <= y->joints.size() ? x : y;
  const BodyRec* other = fewer == x ? y : x;
  for (const JointRec* j : fewer->joints)
    if (!j->desc.enableCollision && (j->a == other || j->b == other)) return true;
  return false;
}

// Returns 0 if the main body is unknown. An unknown connected body, or one equal to the main body,
// ties the joint to the world.
JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
  BodyRec* const a = impl_->FindBody(desc.body);
  if (!a) return 0;
  JointRec& j = impl_->joints.Add(std::make_unique<JointRec>());
  // Serials grow, so appending keeps jointOrder sorted, which the binary search in EraseBySerial
  // relies on.
  j.serial = impl_->nextSerial++;
  impl_->jointOrder.push_back(&j);
  j.desc = desc;
  j.a = a;
  j.b = desc.connected != desc.body ? impl_->FindBody(desc.connected) : nullptr;
  if (!j.b) j.desc.connected = 0;
  j.a->joints.push_back(&j);
  if (j.b) j.b->joints.push_back(&j);
  impl_->anyJointDirty = true;
  impl_->chainsDirty = true;
  return j.id;
}

void PhysicsWorld::UpdateJoint(JointId id, const JointDesc& desc) {
  JointRec* const found = impl_->FindJoint(id);
  BodyRec* const a = impl_->FindBody(desc.body);
  if (!found || !a) return;
  JointRec& j = *found;
  JointDesc d = desc;
  BodyRec* b = d.connected != d.body ? impl_->FindBody(d.connected) : nullptr;
  // Must come before the comparison: the stored description holds 0 for the world, so a stale id
  // left in place would re-anchor the joint on every update.
  if (!b) d.connected = 0;
  const bool reanchor = !SameAnchoring(j.desc, d);
  impl_->ReleaseJoint(j);
  // Has to run while j.a and j.b still name the old bodies.
  impl_->DetachJoint(j);
  j.desc = d;
  j.a = a;
  j.b = b;
  j.a->joints.push_back(&j);
  if (j.b) j.b->joints.push_back(&j);
  // Only ever raised here, so a re-anchoring still waiting from creation is kept.
  if (reanchor) j.anchorsDirty = true;
  j.rebuild = true;
  impl_->anyJointDirty = true;
  impl_->chainsDirty = true;
}

void PhysicsWorld::DestroyJoint(JointId id) {
  JointRec* const found = impl_->FindJoint(id);
  if (!found) return;
  JointRec& j = *found;
  impl_->ReleaseJoint(j);
  for (BodyRec* b : {j.a, j.b})
    if (b && b->desc.type == BodyType::Dynamic) b->rb->activate(true);
  impl_->DetachJoint(j);
  EraseBySerial(impl_->jointOrder, j);
  // Destroys the record, so everything that reads j has to come before this.
  impl_->joints.Remove(j);
  impl_->chainsDirty = true;
}

bool PhysicsWorld::IsJoint(JointId id) const { return impl_->FindJoint(id) != nullptr; }

// Distance between the two anchor points in world space; rotation is not measured, and travel
// along a free or limited axis counts too. Unknown and unbuilt joints give 0.
float PhysicsWorld::JointError(JointId id) const {
  const JointRec* const found = impl_->FindJoint(id);
  if (!found || (!found->constraint && !found->chain)) return 0.0f;
  const JointRec& j = *found;
  if (j.chain) return impl_->ChainLinkError(j);
  const btGeneric6DofSpring2Constraint& c = *j.constraint;
  const btVector3 pa = (c.getRigidBodyA().getWorldTransform() * c.getFrameOffsetA()).getOrigin();
  const btVector3 pb = (c.getRigidBodyB().getWorldTransform() * c.getFrameOffsetB()).getOrigin();
  return (pa - pb).length();
}

}  // namespace hw::phys
