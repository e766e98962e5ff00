// Bodies and their shapes: creation, rebuilding after changes, pose, mass and forces.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "physics/bullet/WorldImpl.h"

namespace hw::phys {

namespace {

// GetDesc hands out a reference, so an id it cannot find needs an object that outlives the call.
// GetType goes through GetDesc and so reports this default's type for such ids.
const BodyDesc kNoBodyDesc{};
const ShapeDesc kNoShapeDesc{};

// A unit quaternion with zero x, y and z has w at 1 or -1, and both mean no turn, so w needs no
// test. The compare is exact; a near miss merely costs a compound wrapper in RebuildBody.
bool IsIdentity(const Pose& p) {
  return p.position.sqrMagnitude() == 0.0f && p.rotation.x == 0.0f && p.rotation.y == 0.0f &&
         p.rotation.z == 0.0f;
}

// Per-second drag d (v *= 1 / (1 + dt * d) each fixed step) as Bullet's damping factor, which
// scales velocity by (1 - damping)^dt. Independent of the substep length.
float BulletDamping(float drag, float fixedDt) {
  // No drag means no damping, and a zero step would divide by zero in the exponent below.
  if (drag <= 0.0f || fixedDt <= 0.0f) return 0.0f;
  // Solves (1 - damping)^dt = 1 / (1 + dt * drag) for damping. With dt 0.02 and drag 1: 1.02^-50
  // is about 0.371, so damping is about 0.629, and 0.371^0.02 gives back 0.980 = 1 / 1.02 per
  // step.
  return std::clamp(1.0f - std::pow(1.0f + fixedDt * drag, -1.0f / fixedDt), 0.0f, 1.0f);
}

// Read from the description because an unbuilt body's Bullet factors are not set until ApplyType
// or SetFreeze runs.
btVector3 LinearFactor(const BodyDesc& d) {
  return btVector3((d.freeze & kFreezePosX) ? 0 : 1, (d.freeze & kFreezePosY) ? 0 : 1,
                   (d.freeze & kFreezePosZ) ? 0 : 1);
}

btVector3 AngularFactor(const BodyDesc& d) {
  return btVector3((d.freeze & kFreezeRotX) ? 0 : 1, (d.freeze & kFreezeRotY) ? 0 : 1,
                   (d.freeze & kFreezeRotZ) ? 0 : 1);
}

// A linear impulse on a body not built yet, as Bullet would apply it with the described mass.
void PushUnbuilt(BodyRec& b, const btVector3& impulse) {
  // CreateBody builds the Bullet body with zero mass, on which applyCentralImpulse does nothing,
  // so the speed change is worked out here: an impulse of 6 on mass 2 adds 3 m/s. The floor
  // matches ApplyMass, so the result is the same before and after the build.
  const float mass = std::max(b.desc.mass, 1e-7f);
  b.rb->setLinearVelocity(b.rb->getLinearVelocity() + impulse * LinearFactor(b.desc) * (1.0f / mass));
}

// Merges the children into one filter for the whole Bullet object: shapes on layers 0 and 3 give
// group 1 | 8 = 9 and the union of both layers' masks. A pair can therefore pass this filter on
// the strength of a single child. No children leaves group and mask at 0.
void ComputeFilter(Proxy& p, const std::array<std::uint32_t, 32>& layerMasks) {
  std::uint32_t group = 0, mask = 0;
  for (const ShapeRec* s : p.children) {
    // Keeps both the shift and the table index in range; layer 40 counts as 31.
    const int layer = std::clamp(s->desc.layer, 0, 31);
    group |= 1u << layer;
    mask |= layerMasks[layer];
  }
  p.group = static_cast<int>(group);
  p.mask = static_cast<int>(mask);
  p.mixedMaterials = false;
  p.bouncy = false;
  // The first child's material stands for the whole object. Any child that differs from it in
  // friction, bounciness or a combine mode sets mixedMaterials, and ApplyMaterialFlags then asks
  // Bullet for the contact callback. An empty proxy keeps the material it had.
  if (!p.children.empty()) p.material = p.children[0]->desc.material;
  for (const ShapeRec* s : p.children) {
    const Material& m = s->desc.material;
    if (m.bounciness > 0.0f) p.bouncy = true;
    if (m.friction != p.material.friction || m.bounciness != p.material.bounciness ||
        m.frictionCombine != p.material.frictionCombine ||
        m.bounceCombine != p.material.bounceCombine)
      p.mixedMaterials = true;
  }
}

// Changes just the material callback bit and leaves the other collision flags alone, because the
// static, kinematic and no-response bits set by ApplyType must survive each AddToWorld.
void ApplyMaterialFlags(btCollisionObject& o, const Proxy& p) {
  int flags = o.getCollisionFlags();
  if (p.mixedMaterials)
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  else
    flags &= ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  o.setCollisionFlags(flags);
  o.setFriction(p.material.friction);
  o.setRestitution(p.material.bounciness);
  // Bullet acts on contact points a little before they touch, taking the gap out of the
  // rebound: at 6 m/s that eats a third of a 0.9 bounce. Bouncy surfaces only act on touching
  // points; the rest keep the early points, which land dead and rest without hopping.
  o.setContactProcessingThreshold(p.bouncy ? 0.0f : BT_LARGE_FLOAT);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl helpers

void PhysicsWorld::Impl::MarkBodyDirty(BodyRec& b) {
  // Out of the world at once, so shapes can be replaced before the rebuild.
  if (b.inWorld) RemoveFromWorld(b);
  // Flush rebuilds the bodies that carry this mark. Setters such as SetMass and SetType also read
  // it, and leave the Bullet body to the coming rebuild, which applies the whole description
  // anyway.
  b.shapesDirty = true;
  anyBodyDirty = true;
  chainsDirty = true;
}

// Bullet takes group and mask at the moment of adding, so both filters are worked out afresh here
// from the current layer masks. The trigger object is brought to the body's pose before it is
// added, so its first broadphase box is in the right place.
void PhysicsWorld::Impl::AddToWorld(BodyRec& b) {
  if (b.inWorld) return;
  ComputeFilter(b.solid, layerMasks);
  ComputeFilter(b.trig, layerMasks);
  ApplyMaterialFlags(*b.rb, b.solid);
  world->addRigidBody(b.rb.get(), b.solid.group, b.solid.mask);
  if (b.desc.type == BodyType::Static) b.rb->forceActivationState(ISLAND_SLEEPING);
  if (b.trigObj) {
    ApplyMaterialFlags(*b.trigObj, b.trig);
    SyncTriggerProxy(b);
    world->addCollisionObject(b.trigObj.get(), b.trig.group, b.trig.mask);
  }
  b.inWorld = true;
}

// Does nothing for a body already out, so callers need not check. The Bullet objects stay alive
// and can be added again.
void PhysicsWorld::Impl::RemoveFromWorld(BodyRec& b) {
  if (!b.inWorld) return;
  if (b.trigObj) world->removeCollisionObject(b.trigObj.get());
  world->removeRigidBody(b.rb.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::ApplyDamping(BodyRec& b) {
  if (b.particle) {  // the chain solver applies its drag
    b.rb->setDamping(0.0f, 0.0f);
    return;
  }
  // The factors are derived from fixedDeltaTime, so a change of the step length needs this run
  // again for each body.
  b.rb->setDamping(BulletDamping(b.desc.drag, settings.fixedDeltaTime),
                   BulletDamping(b.desc.angularDrag, settings.fixedDeltaTime));
}

void PhysicsWorld::Impl::ApplyGravity(BodyRec& b) {
  // Without this flag Bullet would overwrite the body's gravity with the world's own when the body
  // is added, and useGravity = false would be lost.
  b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  const bool pulled = b.desc.type == BodyType::Dynamic && b.desc.useGravity && !b.particle;
  b.rb->setGravity(pulled ? ToBt(settings.gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::ApplyMass(BodyRec& b) {
  btRigidBody& rb = *b.rb;
  if (b.desc.type == BodyType::Dynamic) {
    // Bullet reads a mass of zero as immovable, so a dynamic body gets a tiny one at least.
    const float mass = std::max(b.desc.mass, 1e-7f);
    // b.inertia is for unit mass, so it scales with the mass: 0.1 per axis at mass 2 and
    // inertiaScale 1 gives 0.2. The floor on the scale keeps the inertia above zero, which Bullet
    // would take as unable to turn.
    rb.setMassProps(mass, b.inertia * (mass * std::max(b.desc.inertiaScale, 1e-6f)));
  } else {
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
  }
  // setMassProps marks every massless body static; restore the kinematic flag afterwards.
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.desc.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  // A particle keeps its mass for pushes, but Bullet leaves its motion to the chain solver.
  if (b.desc.type == BodyType::Kinematic || b.particle) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  // setMassProps changes the inertia in the body's own axes; this refreshes the world-space
  // inverse that torque impulses and ApplyPending read.
  rb.updateInertiaTensor();
  ApplyGravity(b);  // Bullet keeps gravity as a force, so it follows the mass
}

// Puts the whole description onto the Bullet body. Shape, inertia and transform must be in place
// first, since the mass setup and the sweep size are taken from them: RebuildBody calls this after
// setting them, and SetType calls it directly when no rebuild is due.
void PhysicsWorld::Impl::ApplyType(BodyRec& b) {
  btRigidBody& rb = *b.rb;
  ApplyMass(b);
  const std::uint32_t f = b.desc.freeze;
  rb.setLinearFactor(btVector3((f & kFreezePosX) ? 0 : 1, (f & kFreezePosY) ? 0 : 1,
                               (f & kFreezePosZ) ? 0 : 1));
  rb.setAngularFactor(btVector3((f & kFreezeRotX) ? 0 : 1, (f & kFreezeRotY) ? 0 : 1,
                                (f & kFreezeRotZ) ? 0 : 1));
  ApplyDamping(b);
  rb.setSleepingThresholds(settings.sleepLinear, settings.sleepAngular);
  // The forced form matters here: plain setActivationState cannot leave DISABLE_DEACTIVATION, so a
  // body switched from kinematic to dynamic would otherwise never fall asleep.
  switch (b.desc.type) {
    case BodyType::Static:
      rb.forceActivationState(ISLAND_SLEEPING);
      break;
    case BodyType::Kinematic:
      rb.forceActivationState(DISABLE_DEACTIVATION);
      b.movedByCode = true;  // new or switched: active for a while
      break;
    case BodyType::Dynamic:
      // Bullet leaves a sleeping kinematic object's speed alone: the chain solver's particles
      // are kept so, and woken (by a push) only to tell the solver.
      rb.forceActivationState(b.particle ? ISLAND_SLEEPING : ACTIVE_TAG);
      // Restarts the quiet time that Bullet counts before sleep.
      rb.setDeactivationTime(0.0f);
      break;
  }
  // A trigger object on a body that is not static is kinematic, whatever the body's type, because
  // SyncTriggerProxy places it. The flags are replaced as a whole here, so the material callback
  // bit has to be put back by hand.
  if (b.trigObj) {
    int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (b.desc.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                 : btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.trig.mixedMaterials) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    b.trigObj->setCollisionFlags(flags);
  }
  // Fast small bodies sweep instead of tunnelling through thin things.
  if (b.desc.type == BodyType::Dynamic && !b.solid.children.empty() && !b.particle) {
    btVector3 lo, hi;
    rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // Half the thinnest side of the shape's box. For 2 x 0.2 x 1 that is 0.1: a move beyond 0.1 in
    // one step triggers the sweep, done with a sphere of radius 0.08, a little thinner than the
    // body.
    const float r = 0.5f * size[size.minAxis()];
    rb.setCcdMotionThreshold(r);
    rb.setCcdSweptSphereRadius(0.8f * r);
  } else {
    // Zero turns Bullet's sweep off, which also clears a threshold left from an earlier shape or
    // type.
    rb.setCcdMotionThreshold(0.0f);
  }
}

// The trigger object sits at the object frame while the rigid body sits at the mass frame, hence
// ObjectPose. It also copies the body's awake state, so call it after any activate().
void PhysicsWorld::Impl::SyncTriggerProxy(BodyRec& b) {
  if (!b.trigObj) return;
  b.trigObj->setWorldTransform(b.ObjectPose());
  b.trigObj->setInterpolationWorldTransform(b.trigObj->getWorldTransform());
  if (b.desc.type == BodyType::Static) {
    b.trigObj->forceActivationState(ISLAND_SLEEPING);
  } else {
    b.trigObj->forceActivationState(b.rb->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
  }
}

// Rebuilds the Bullet side of a body from its shape list: split into solid and trigger, find the
// mass frame, set the collision shapes, restore the pose, then apply the type and add to the
// world. The object pose stays put even when the centre of mass moves.
void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
  RemoveFromWorld(b);
  // Must be read before b.principal changes. The Bullet transform is objectPose * principal, so
  // undoing it with the new mass frame would shift the body.
  const btTransform objectPose = b.ObjectPose();
  const btTransform oldPrincipal = b.principal;

  b.solid.children.clear();
  b.trig.children.clear();
  for (ShapeRec* s : b.shapes) {
    // A disabled shape stays in b.shapes but adds neither contacts nor mass.
    if (!s->enabled) continue;
    (s->desc.trigger ? b.trig : b.solid).children.push_back(s);
  }

  // Mass frame and unit-mass inertia from the solid shapes, weighted by volume.
  const auto& solid = b.solid.children;
  // With one solid shape its own local pose becomes the mass frame, so the shape sits there
  // without an offset and can be used without a compound.
  if (solid.size() == 1) {
    b.principal = ToBt(solid[0]->desc.local);
    solid[0]->shape->calculateLocalInertia(1.0f, b.inertia);
  } else if (solid.size() > 1) {
    btCompoundShape tmp(false, static_cast<int>(solid.size()));
    std::vector<btScalar> masses;
    float total = 0.0f;
    for (const ShapeRec* s : solid) total += ShapeVolume(s->desc);
    for (const ShapeRec* s : solid) {
      tmp.addChildShape(ToBt(s->desc.local), s->shape.get());
      // The shares add up to 1, which makes the result a unit-mass inertia: volumes 3 and 1 become
      // 0.75 and 0.25. If no shape has volume, the shares are equal.
      masses.push_back(total > 0.0f ? ShapeVolume(s->desc) / total
                                    : 1.0f / static_cast<float>(solid.size()));
    }
    // Fills b.principal with the centre of mass and the principal axes, and b.inertia with the
    // moments about them. Bullet needs this frame because it stores inertia as three numbers, one
    // per axis.
    tmp.calculatePrincipalAxisTransform(masses.data(), b.principal, b.inertia);
  } else {
    // With no solid shape the mass frame is the object frame. The inertia below is 2/5 * r^2 = 0.4
    // * 0.25 = 0.1, so the body can still turn under torque.
    b.principal.setIdentity();
    b.inertia = btVector3(0.1f, 0.1f, 0.1f);  // a unit-mass ball of radius 0.5
  }
  b.principalInverse = b.principal.inverse();
  // A zero moment would lock that axis in Bullet.
  for (int i = 0; i < 3; ++i) b.inertia[i] = std::max(b.inertia[i], 1e-6f);

  // Solid part: one shape used directly when it sits at the mass frame, else a compound.
  std::unique_ptr<btCompoundShape> solidCompound;
  if (solid.empty()) {
    b.rb->setCollisionShape(&b.emptyShape);
  } else if (solid.size() == 1) {
    b.rb->setCollisionShape(solid[0]->shape.get());
  } else {
    solidCompound = std::make_unique<btCompoundShape>(true, static_cast<int>(solid.size()));
    // Children are stored relative to the mass frame. The body sits at objectPose * principal, so
    // the product comes back to objectPose * local for each shape.
    const btTransform inv = b.principal.inverse();
    for (const ShapeRec* s : solid)
      solidCompound->addChildShape(inv * ToBt(s->desc.local), s->shape.get());
    b.rb->setCollisionShape(solidCompound.get());
  }
  // The old compound is freed only now, after the rigid body has been pointed at its new shape.
  b.solid.compound = std::move(solidCompound);

  // Trigger part, in the object frame.
  const auto& trig = b.trig.children;
  if (trig.empty()) {
    // The object goes before the compound it may still point at. RemoveFromWorld above has already
    // taken it out of Bullet's lists.
    b.trigObj.reset();
    b.trig.compound.reset();
  } else {
    if (!b.trigObj) {
      b.trigObj = std::make_unique<btCollisionObject>();
      b.trigObj->setUserPointer(&b.trig);
    }
    std::unique_ptr<btCompoundShape> trigCompound;
    // The trigger object is placed at the object pose, so a lone shape can be used directly if it
    // has no offset of its own; otherwise a compound carries the offset.
    if (trig.size() == 1 && IsIdentity(trig[0]->desc.local)) {
      b.trigObj->setCollisionShape(trig[0]->shape.get());
    } else {
      trigCompound = std::make_unique<btCompoundShape>(true, static_cast<int>(trig.size()));
      for (const ShapeRec* s : trig) trigCompound->addChildShape(ToBt(s->desc.local), s->shape.get());
      b.trigObj->setCollisionShape(trigCompound.get());
    }
    b.trig.compound = std::move(trigCompound);
  }

  b.rb->setWorldTransform(objectPose * b.principal);
  b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
  // ApplyType reads mixedMaterials for the trigger's flags, so the filters have to be worked out
  // before it.
  ComputeFilter(b.solid, layerMasks);
  ComputeFilter(b.trig, layerMasks);
  ApplyType(b);
  b.shapesDirty = false;
  AddToWorld(b);
  // Pushes given before the first build wait until here, since turning them into spin needs the
  // real inertia and centre of mass.
  if (!b.built) {
    b.built = true;
    ApplyPending(b);
  }

  // Bullet constraints hold their frames relative to the centre of mass, so a moved mass frame
  // makes the attached joints out of date. Flush handles joints after bodies, so they are rebuilt
  // in the same pass.
  if (!(oldPrincipal == b.principal)) {
    for (JointRec* j : b.joints) {
      j->rebuild = true;
      anyJointDirty = true;
    }
  }
}

// Replays the turning part of early pushes; their linear part went straight into the velocity or
// b.force. What was saved is dropped if the body is not dynamic.
void PhysicsWorld::Impl::ApplyPending(BodyRec& b) {
  if (!b.hasPending) return;
  const BodyRec::Pending p = b.pending;
  b.pending = {};
  b.hasPending = false;
  if (b.desc.type != BodyType::Dynamic) return;
  btRigidBody& rb = *b.rb;
  // The saved moments are about the object origin. Subtracting com x force moves them to the
  // centre of mass: 10 N up at x = 1 with the centre at x = 0.25 gives 10 - 2.5 = 7.5, the same as
  // an arm of 0.75.
  const btVector3 com = rb.getCenterOfMassPosition() - b.ObjectPose().getOrigin();
  // The world inertia turns the saved angular velocity into an impulse and the angular
  // acceleration into a torque.
  const btMatrix3x3 inertia = rb.getInvInertiaTensorWorld().inverse();
  rb.applyTorqueImpulse(p.angularImpulse + inertia * p.angularVelocity + p.impulseMoment -
                        com.cross(p.impulseAtPoints));
  b.torque += p.forceMoment - com.cross(p.forceAtPoints) + inertia * p.angularAcceleration;
}

// Brings Bullet up to date with the edits made since the last call. The order counts: bodies
// first, as they may mark joints, then chain classification, then joints, then the lists built
// from both.
void PhysicsWorld::Impl::Flush() {
  if (anyBodyDirty) {
    anyBodyDirty = false;
    for (BodyRec* b : bodyOrder)
      if (b->shapesDirty) RebuildBody(*b);
  }
  // Taken after the body rebuilds, which can mark joints, and before the joint flag is cleared
  // below.
  const bool chainsChanged = chainsDirty || anyJointDirty;
  if (chainsDirty) ClassifyChains();
  if (anyJointDirty) {
    anyJointDirty = false;
    for (JointRec* j : jointOrder)
      if (j->anchorsDirty || j->rebuild) BuildJoint(*j);
  }
  if (chainsChanged) RebuildChainLists();
  if (movingDirty) {
    movingDirty = false;
    moving.clear();
    for (BodyRec* b : bodyOrder)
      if (b->Moves()) moving.push_back(b);
  }
}

// Bullet keeps the group and mask given on adding, so new layer masks take effect by taking each
// body out and putting it back. Bodies now outside the world pick them up when they are added.
void PhysicsWorld::Impl::RefreshFilters() {
  for (BodyRec* b : bodyOrder) {
    if (!b->inWorld) continue;
    RemoveFromWorld(*b);
    AddToWorld(*b);
  }
}

void PhysicsWorld::Impl::SetObjectPose(BodyRec& b, const btTransform& objectPose,
                                       bool keepVelocity) {
  btRigidBody& rb = *b.rb;
  rb.setWorldTransform(objectPose * b.principal);
  // Bullet derives a kinematic body's speed from the gap between these two transforms, so both are
  // set, or a teleport would count as very fast motion.
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  if (!keepVelocity) {
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  }
  if (b.desc.type == BodyType::Dynamic) rb.activate(true);
  SyncTriggerProxy(b);
  if (b.inWorld) {
    // Refreshes the broadphase boxes at once, so queries made before the next step find the body
    // at its new place.
    world->updateSingleAabb(&rb);
    if (b.trigObj) world->updateSingleAabb(b.trigObj.get());
  }
}

// ---------------------------------------------------------------------------------------------
// Public API: bodies

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
  // The new body has no mass, no shape and no place in the world until Flush builds it, so several
  // AddShape calls cost a single rebuild.
  BodyRec& b = impl_->bodies.Add(std::make_unique<BodyRec>());
  b.serial = impl_->nextSerial++;
  impl_->bodyOrder.push_back(&b);
  b.desc = desc;
  b.solid.body = &b;
  b.trig.body = &b;
  b.trig.trigger = true;
  btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, &b.emptyShape);
  b.rb = std::make_unique<btRigidBody>(ci);
  b.rb->setUserPointer(&b.solid);
  b.rb->setWorldTransform(ToBt(desc.pose));
  b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
  impl_->MarkBodyDirty(b);
  impl_->movingDirty = true;
  return b.id;
}

// The order follows who points at whom: pairs and joints go while the body still exists, Bullet
// lets go of the objects before the shapes are freed, and the bodyOrder entry is erased before the
// record itself.
void PhysicsWorld::DestroyBody(BodyId id) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  impl_->ForgetPairsOfBody(b);
  while (!b.joints.empty()) DestroyJoint(b.joints.back()->id);
  impl_->RemoveFromWorld(b);
  for (ShapeRec* s : b.shapes) impl_->shapes.Remove(*s);
  b.shapes.clear();
  EraseBySerial(impl_->bodyOrder, b);
  impl_->bodies.Remove(b);
  impl_->movingDirty = true;
  impl_->chainsDirty = true;
}

bool PhysicsWorld::IsBody(BodyId id) const { return impl_->FindBody(id) != nullptr; }

const BodyDesc& PhysicsWorld::GetDesc(BodyId id) const {
  const BodyRec* b = impl_->FindBody(id);
  return b ? b->desc : kNoBodyDesc;
}

BodyType PhysicsWorld::GetType(BodyId id) const { return GetDesc(id).type; }

void PhysicsWorld::SetType(BodyId id, BodyType type) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  if (b.desc.type == type) return;
  const BodyType old = b.desc.type;
  b.desc.type = type;
  b.hasTarget = false;
  impl_->movingDirty = true;
  impl_->chainsDirty = true;
  const bool wasIn = b.inWorld;
  // Bullet sorts a body into its lists by type when it is added, so the switch is made outside the
  // world.
  impl_->RemoveFromWorld(b);
  // A body changing between kinematic and dynamic starts from rest, as it does elsewhere.
  if (old != BodyType::Dynamic || type != BodyType::Dynamic) {
    b.rb->setLinearVelocity(btVector3(0, 0, 0));
    b.rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
  // Forces and early pushes meant for the old type do not carry over.
  b.force = b.torque = btVector3(0, 0, 0);
  b.pending = {};
  b.hasPending = false;
  // A body waiting for a rebuild is left out here; RebuildBody will apply the type and add it.
  if (!b.shapesDirty) {
    impl_->ApplyType(b);
    if (wasIn) impl_->AddToWorld(b);
  }
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  if (b.desc.mass == mass) return;
  b.desc.mass = mass;
  // No wake-up: a body that bobs its mass every frame (the hanging boy) would keep its whole
  // island awake for ever. An awake body feels the new mass at its next step.
  if (!b.shapesDirty) impl_->ApplyMass(b);
}

// Damping does not depend on shapes, so it is applied even while a rebuild is pending. Negative
// drag counts as zero.
void PhysicsWorld::SetDrag(BodyId id, float drag, float angularDrag) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  b.desc.drag = std::max(drag, 0.0f);
  b.desc.angularDrag = std::max(angularDrag, 0.0f);
  impl_->ApplyDamping(b);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool use) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  b.desc.useGravity = use;
  impl_->ApplyGravity(b);
  // A sleeping body would otherwise hang where it is after gravity is switched on.
  if (b.desc.type == BodyType::Dynamic) b.rb->activate(true);
}

// Takes effect at once without a rebuild. Freezing Y on a body moving at (1, 2, 3) leaves (1, 0,
// 3), and a dynamic body is woken so that a released axis can move again.
void PhysicsWorld::SetFreeze(BodyId id, std::uint32_t bits) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  b.desc.freeze = bits;
  impl_->chainsDirty = true;
  btRigidBody& rb = *b.rb;
  rb.setLinearFactor(btVector3((bits & kFreezePosX) ? 0 : 1, (bits & kFreezePosY) ? 0 : 1,
                               (bits & kFreezePosZ) ? 0 : 1));
  const btVector3 angular((bits & kFreezeRotX) ? 0 : 1, (bits & kFreezeRotY) ? 0 : 1,
                          (bits & kFreezeRotZ) ? 0 : 1);
  rb.setAngularFactor(angular);
  // The factors act on forces and impulses; velocity already there is cut here.
  const btVector3 v = rb.getLinearVelocity(), w = rb.getAngularVelocity();
  rb.setLinearVelocity(v * rb.getLinearFactor());
  rb.setAngularVelocity(w * angular);
  if (b.desc.type == BodyType::Dynamic) rb.activate(true);
}

void PhysicsWorld::SetInertiaScale(BodyId id, float scale) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  b.desc.inertiaScale = scale;
  if (!b.shapesDirty) impl_->ApplyMass(b);
}

void PhysicsWorld::SetMaxAngularVelocity(BodyId id, float maxRadPerSecond) {
  if (BodyRec* b = impl_->FindBody(id)) b->desc.maxAngularVelocity = maxRadPerSecond;
}

Pose PhysicsWorld::GetPose(BodyId id) const {
  const BodyRec* b = impl_->FindBody(id);
  return b ? FromBt(b->ObjectPose()) : Pose{};
}

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  // Drops a waiting MoveKinematic target, which would otherwise pull the body away from the new
  // pose. A dynamic body keeps its velocity; other types are brought to rest.
  b.hasTarget = false;
  b.movedByCode = true;
  impl_->SetObjectPose(b, ToBt(pose), b.desc.type == BodyType::Dynamic);
}

void PhysicsWorld::MoveKinematic(BodyId id, const Pose& target) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  if (b.desc.type != BodyType::Kinematic) {
    SetPose(id, target);
    return;
  }
  // The start is kept from the first call while a target is waiting, and later calls replace just
  // the end: from x = 0, targets 1 and then 2 make one move from 0 to 2.
  if (!b.hasTarget) b.kinFrom = b.ObjectPose();
  b.kinTo = ToBt(target);
  b.hasTarget = true;
}

Vector3 PhysicsWorld::GetVelocity(BodyId id) const {
  const BodyRec* b = impl_->FindBody(id);
  return b ? FromBt(b->rb->getLinearVelocity()) : Vector3();
}

void PhysicsWorld::SetVelocity(BodyId id, Vector3 v) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  if (b.desc.type != BodyType::Dynamic) return;
  // Frozen axes are masked out; before the build the Bullet factor may not be set yet, so the
  // description supplies it.
  b.rb->setLinearVelocity(ToBt(v) * (b.built ? b.rb->getLinearFactor() : LinearFactor(b.desc)));
  if (v.sqrMagnitude() > 0.0f) b.rb->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
  const BodyRec* b = impl_->FindBody(id);
  return b ? FromBt(b->rb->getAngularVelocity()) : Vector3();
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vector3 w) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  if (b.desc.type != BodyType::Dynamic) return;
  // Before the build, ApplyPending would add saved pushes on top of this velocity, so the instant
  // ones are cleared. Saved forces and angular acceleration stay, as they act over time.
  if (!b.built) {
    // A velocity set overrides the turning pushes given before it.
    b.pending.angularImpulse = b.pending.angularVelocity = btVector3(0, 0, 0);
    b.pending.impulseMoment = b.pending.impulseAtPoints = btVector3(0, 0, 0);
    b.rb->setAngularVelocity(ToBt(w) * AngularFactor(b.desc));
    if (w.sqrMagnitude() > 0.0f) b.rb->activate(true);
    return;
  }
  b.rb->setAngularVelocity(ToBt(w) * b.rb->getAngularFactor());
  if (w.sqrMagnitude() > 0.0f) b.rb->activate(true);
}

void PhysicsWorld::AddForce(BodyId id, Vector3 force, ForceKind kind) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  if (b.desc.type != BodyType::Dynamic) return;
  const btVector3 f = ToBt(force);
  // The same floor as in ApplyMass, so that Acceleration and VelocityChange cancel exactly against
  // the mass Bullet holds.
  const float mass = std::max(b.desc.mass, 1e-7f);
  switch (kind) {
    case ForceKind::Force: b.force += f; break;
    case ForceKind::Acceleration: b.force += f * mass; break;
    case ForceKind::Impulse:
      if (b.built)
        b.rb->applyCentralImpulse(f);
      else
        PushUnbuilt(b, f);
      break;
    case ForceKind::VelocityChange:
      if (b.built)
        b.rb->applyCentralImpulse(f * mass);
      else
        PushUnbuilt(b, f * mass);
      break;
  }
  b.rb->activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vector3 force, Vector3 worldPoint,
                                      ForceKind kind) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  if (b.desc.type != BodyType::Dynamic) return;
  const float mass = std::max(b.desc.mass, 1e-7f);
  btVector3 f = ToBt(force);
  if (kind == ForceKind::Acceleration || kind == ForceKind::VelocityChange) f *= mass;
  const bool continuous = kind == ForceKind::Force || kind == ForceKind::Acceleration;
  // The centre of mass is not known yet, so the arm is measured from the object origin and the
  // plain force is summed beside its moment. ApplyPending needs both to move the moment to the
  // real centre.
  if (!b.built) {
    const btVector3 rel = ToBt(worldPoint) - b.ObjectPose().getOrigin();
    if (continuous) {
      b.force += f;
      b.pending.forceMoment += rel.cross(f);
      b.pending.forceAtPoints += f;
    } else {
      PushUnbuilt(b, f);
      const btVector3 moved = f * LinearFactor(b.desc);  // Bullet turns by the part that moves
      b.pending.impulseMoment += rel.cross(moved);
      b.pending.impulseAtPoints += moved;
    }
    b.hasPending = true;
    b.rb->activate(true);
    return;
  }
  const btVector3 rel = ToBt(worldPoint) - b.rb->getCenterOfMassPosition();
  if (continuous) {
    b.force += f;
    b.torque += rel.cross(f);
  } else {
    b.rb->applyImpulse(f, rel);
  }
  b.rb->activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, Vector3 torque, ForceKind kind) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  if (b.desc.type != BodyType::Dynamic) return;
  btVector3 t = ToBt(torque);
  // A plain torque needs no inertia and can go into b.torque right away. The other kinds depend on
  // it, and a torque impulse on the unbuilt body would be lost, so they wait for ApplyPending.
  if (!b.built && kind != ForceKind::Force) {
    switch (kind) {
      case ForceKind::Acceleration: b.pending.angularAcceleration += t; break;
      case ForceKind::Impulse: b.pending.angularImpulse += t; break;
      default: b.pending.angularVelocity += t; break;
    }
    b.hasPending = true;
    b.rb->activate(true);
    return;
  }
  // Both kinds ask for a change of spin whatever the inertia, so they are multiplied by it here to
  // become a torque or an impulse.
  if (kind == ForceKind::Acceleration || kind == ForceKind::VelocityChange)
    t = b.rb->getInvInertiaTensorWorld().inverse() * t;
  if (kind == ForceKind::Force || kind == ForceKind::Acceleration)
    b.torque += t;
  else
    b.rb->applyTorqueImpulse(t);
  b.rb->activate(true);
}

Vector3 PhysicsWorld::WorldCenterOfMass(BodyId id) const {
  if (!IsBody(id)) return {};
  // Pending shape changes can move the centre of mass, so they are applied before it is read.
  impl_->Flush();
  return FromBt(impl_->FindBody(id)->rb->getCenterOfMassPosition());
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
  const BodyRec* b = impl_->FindBody(id);
  // A particle's Bullet body is held in the sleeping state even while its chain moves, so the
  // answer comes from the chains as a whole.
  if (b && b->particle) return impl_->chainsAsleep;
  return b && b->desc.type == BodyType::Dynamic && !b->rb->isActive();
}

void PhysicsWorld::WakeUp(BodyId id) {
  BodyRec* const found = impl_->FindBody(id);
  if (!found) return;
  BodyRec& b = *found;
  if (b.desc.type == BodyType::Dynamic) b.rb->activate(true);
}

// ---------------------------------------------------------------------------------------------
// Public API: shapes

ShapeId PhysicsWorld::AddShape(BodyId body, const ShapeDesc& desc) {
  BodyRec* const found = impl_->FindBody(body);
  if (!found) return 0;
  BodyRec& b = *found;
  ShapeRec& rec = impl_->shapes.Add(std::make_unique<ShapeRec>());
  rec.serial = impl_->nextSerial++;
  rec.body = &b;
  rec.desc = desc;
  rec.shape = BuildShape(desc);
  // Lets code that gets a Bullet shape, even a child of a compound, find its record.
  rec.shape->setUserPointer(&rec);
  impl_->MarkBodyDirty(b);
  b.shapes.push_back(&rec);
  return rec.id;
}

void PhysicsWorld::UpdateShape(ShapeId id, const ShapeDesc& desc) {
  ShapeRec* const found = impl_->FindShape(id);
  if (!found) return;
  ShapeRec& s = *found;
  // Pairs recorded for the shape as a solid do not hold for it as a trigger, or the other way
  // round.
  if (s.desc.trigger != desc.trigger) impl_->ForgetPairsOf(id);
  // Has to come before the new shape is assigned: the assignment frees the old one, and the body
  // must be out of the world by then.
  impl_->MarkBodyDirty(*s.body);
  s.desc = desc;
  s.shape = BuildShape(desc);
  s.shape->setUserPointer(&s);
}

void PhysicsWorld::SetShapeEnabled(ShapeId id, bool enabled) {
  ShapeRec* const found = impl_->FindShape(id);
  if (!found) return;
  ShapeRec& s = *found;
  if (s.enabled == enabled) return;
  if (!enabled) impl_->ForgetPairsOf(id);
  s.enabled = enabled;
  impl_->MarkBodyDirty(*s.body);
}

void PhysicsWorld::RemoveShape(ShapeId id) {
  ShapeRec* const found = impl_->FindShape(id);
  if (!found) return;
  ShapeRec& s = *found;
  // Pairs are forgotten while the id still resolves, and the body leaves the world before the
  // record and its Bullet shape are freed.
  impl_->ForgetPairsOf(id);
  BodyRec& b = *s.body;
  impl_->MarkBodyDirty(b);
  b.shapes.erase(std::remove(b.shapes.begin(), b.shapes.end(), &s), b.shapes.end());
  impl_->shapes.Remove(s);
}

bool PhysicsWorld::IsShape(ShapeId id) const { return impl_->FindShape(id) != nullptr; }

BodyId PhysicsWorld::ShapeBody(ShapeId id) const {
  const ShapeRec* s = impl_->FindShape(id);
  return s ? s->body->id : 0;
}

const ShapeDesc& PhysicsWorld::GetShapeDesc(ShapeId id) const {
  const ShapeRec* s = impl_->FindShape(id);
  return s ? s->desc : kNoShapeDesc;
}

}  // namespace hw::phys
