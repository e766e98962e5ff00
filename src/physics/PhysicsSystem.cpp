/*
 * Mirrors the scene's bodies, colliders and joints into a hw::phys world, steps that world, and
 * carries the results back. Components register into flat lists, and most changes only raise dirty
 * flags that the next sync acts on. A fixed step syncs colliders, then bodies, then joints, steps
 * the world, writes poses to the transforms and finally delivers contact and trigger messages.
 * Joints come last in the sync because their anchors are taken from bodies already in place.
 * Queries between steps sync colliders and joints but not body poses. The last pose written to or
 * read from a transform is remembered, which is how moves made by code are told from the
 * simulation's own.
 */
#include "physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/data/LoadContext.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/Joint.h"
#include "physics/Rigidbody.h"

using namespace hw::phys;

namespace {

// The system constructed last, not owned.
PhysicsSystem* g_current = nullptr;

// Initialised at program start for its side effect: the comma expression registers the factory and
// then yields true.
const bool kRegistered =
    (World::RegisterSystemFactory([] { return std::make_unique<PhysicsSystem>(); }), true);

// Exact comparisons: a pose the physics wrote back must not read as "moved by code".
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
bool Same(const Pose& a, const Pose& b) {
  return Same(a.position, b.position) && Same(a.rotation, b.rotation);
}
bool Same(const Material& a, const Material& b) {
  return a.friction == b.friction && a.bounciness == b.bounciness &&
         a.frictionCombine == b.frictionCombine && a.bounceCombine == b.bounceCombine;
}

Combine ToCombine(PhysicMaterialCombine c) {
  switch (c) {
    case PhysicMaterialCombine::Average: return Combine::Average;
    case PhysicMaterialCombine::Multiply: return Combine::Multiply;
    case PhysicMaterialCombine::Minimum: return Combine::Minimum;
    case PhysicMaterialCombine::Maximum: return Combine::Maximum;
  }
  // Reached when the value matches no enumerator, for instance after a cast from an integer.
  return Combine::Average;
}

// A null material gives the default-constructed Material, so colliders without one need no special
// case.
Material ToMaterial(const PhysicMaterial* m) {
  Material out;
  if (!m) return out;
  out.friction = m->dynamicFriction;
  out.bounciness = m->bounciness;
  out.frictionCombine = ToCombine(m->frictionCombine);
  out.bounceCombine = ToCombine(m->bounceCombine);
  return out;
}

// Counts ancestors: a root is 0, its child 1. WriteBack orders its writes by this.
int Depth(const Transform* t) {
  int d = 0;
  for (t = t->parent(); t; t = t->parent()) ++d;
  return d;
}

// Calls `fn` on every component of `go` that takes `message`, while the object stays active.
// Handlers may destroy or deactivate anything, so the list is taken first (on top of `stack`,
// which is left as it was found) and each entry checked before its call.
template <class Fn>
void ForEachComponent(GameObject* go, Component::Message message, std::vector<Ref<Component>>& stack, Fn&& fn) {
  if (!go || !go->activeInHierarchy()) return;
  // Entries below base belong to a caller still iterating. The loop indexes the vector instead of
  // holding iterators because a nested call may grow and reallocate it.
  const std::size_t base = stack.size();
  for (const auto& c : go->components())
    if (c->Receives(message)) stack.emplace_back(c.get());
  for (std::size_t i = base; i < stack.size() && go->activeInHierarchy(); ++i)
    if (Component* c = stack[i].get()) fn(c);
  stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end());
}

}  // namespace

// The static settings are put back to their defaults so that values set under an earlier system do
// not carry over. The settings file is not read here but on first use, through EnsureSettings.
PhysicsSystem::PhysicsSystem() {
  g_current = this;
  Physics::gravity = Vector3(0.0f, -9.81f, 0.0f);
  Physics::queriesHitTriggers = true;
  appliedGravity_ = Physics::gravity;
  world_.SetGravity(Physics::gravity);
  ApplyDebugLines();
}

PhysicsSystem::~PhysicsSystem() {
  // A newer system may already have taken over as current, and destroying the older one must not
  // clear that.
  if (g_current == this) g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() { return g_current; }

void PhysicsSystem::ApplyDebugLines() {
  if (debugLineSink) {
    // The lambda holds its own copy of the sink, so a later change to debugLineSink takes effect
    // when this method runs again.
    Physics::LineSink sink = debugLineSink;
    world_.SetDebugLineSink([sink](Vector3 a, Vector3 b, Vector3 c) { sink(a, b, Color(c.x, c.y, c.z, 1.0f)); });
  } else {
    world_.SetDebugLineSink({});
  }
  world_.SetDrawCasts(debugDrawCasts);
}

// Loads the settings at most once. A LoadError is logged and the simulation goes on, while other
// exceptions pass through to the caller.
void PhysicsSystem::EnsureSettings() {
  if (settingsTried_) return;
  settingsTried_ = true;
  try {
    LoadSettings();
  } catch (const LoadError& e) {
    Debug::LogError(e.what());
  }
}

void PhysicsSystem::OnFrameStart() { EnsureSettings(); }

void PhysicsSystem::OnFixedStep(float fixedDeltaTime) {
  EnsureSettings();
  // The step length may be changed at run time; the world's settings are rewritten only when it
  // differs from the one they hold.
  if (world_.Settings().fixedDeltaTime != fixedDeltaTime) {
    WorldSettings s = world_.Settings();
    s.fixedDeltaTime = fixedDeltaTime;
    world_.SetSettings(s);
  }
  // Physics::gravity is a plain static that any code or the settings file may write, so a change
  // is found by comparing it with the value last handed to the world.
  if (!Same(Physics::gravity, appliedGravity_)) {
    appliedGravity_ = Physics::gravity;
    world_.SetGravity(Physics::gravity);
  }
  Sync();
  world_.Step();
  WriteBack();
  Dispatch();
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsSystem::Register(Rigidbody* rb) {
  // Creates the world body at once, unlike colliders and joints, which wait for the next sync.
  // Velocities come from the component's own copies, which Unregister fills, so a body that is
  // removed and registered again keeps its motion.
  if (rb->registered_) return;
  EnsureSettings();
  Transform* t = rb->transform();
  BodyDesc d;
  d.type = rb->isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
  d.pose = {t->position(), t->rotation()};
  d.mass = rb->mass_;
  d.drag = rb->drag_;
  d.angularDrag = rb->angularDrag_;
  d.useGravity = rb->useGravity_;
  d.freeze = static_cast<std::uint32_t>(rb->constraints_);
  d.inertiaScale = rb->inertiaScale_;
  d.maxAngularVelocity = rb->maxAngularVelocity_;
  rb->body_ = world_.CreateBody(d);
  world_.SetVelocity(rb->body_, rb->velocity_);
  world_.SetAngularVelocity(rb->body_, rb->angularVelocity_);
  rb->registered_ = true;
  // The slot is the body's index in bodies_ and must stay equal to it, since Unregister uses it to
  // remove the entry without a search.
  rb->slot_ = bodies_.size();
  bodies_.push_back(rb);
  // emplace keeps an existing entry, so with two bodies on one object the first registered stays
  // the owner for colliders.
  bodyOfObject_.emplace(rb->gameObject(), rb);
  // The body was just created at this pose, so it is recorded as both written and followed.
  // Otherwise the next SyncBodies would teleport or move it needlessly.
  rb->poseWritten_ = true;
  rb->writtenLocalPosition_ = t->localPosition();
  rb->writtenLocalRotation_ = t->localRotation();
  rb->writtenParent_ = t->parent();
  rb->followedPosition_ = d.pose.position;
  rb->followedRotation_ = d.pose.rotation;
  // Colliders on or below this object may now belong to this body, and joints may have been
  // waiting for it.
  topologyDirty_ = pending_ = jointsDirty_ = true;
}

void PhysicsSystem::Unregister(Rigidbody* rb) {
  if (!rb->registered_) return;
  if (world_.IsBody(rb->body_)) {
    // Saved before the body is destroyed, so that a later Register can restore them.
    rb->velocity_ = world_.GetVelocity(rb->body_);
    rb->angularVelocity_ = world_.GetAngularVelocity(rb->body_);
    world_.DestroyBody(rb->body_);  // its shapes and joints go with it
  }
  // The shapes went with the body, so the handles are zeroed here without calling into the world.
  // With shape_ at 0, the next ResolveCollider attaches these colliders to the next body up the
  // hierarchy or to a static body of their own.
  for (Collider* c : colliders_) {
    if (c->owner_ != rb) continue;
    ForgetColliderOf(c->shape_, c);
    c->shape_ = c->body_ = 0;
    c->owner_ = nullptr;
    c->chain_.clear();
  }
  auto it = bodyOfObject_.find(rb->gameObject());
  // The entry may belong to another body on the same object, which has to stay.
  if (it != bodyOfObject_.end() && it->second == rb) bodyOfObject_.erase(it);
  const std::size_t i = rb->slot_;
  // Removal by moving the last entry into the gap: with five bodies, removing slot 1 puts the body
  // from slot 4 there. When the removed body is itself the last, the assignments change nothing
  // and pop_back drops it. The order of bodies_ is therefore not registration order.
  bodies_[i] = bodies_.back();
  bodies_[i]->slot_ = i;
  bodies_.pop_back();
  rb->registered_ = false;
  rb->body_ = 0;
  topologyDirty_ = pending_ = jointsDirty_ = true;
}

void PhysicsSystem::Register(Collider* c) {
  // No shape is made yet. The next step or query finds shape_ at 0 and attaches the collider, by
  // which time its owning body may have been registered too.
  if (c->registered_) return;
  EnsureSettings();
  c->registered_ = true;
  c->slot_ = colliders_.size();
  colliders_.push_back(c);
  c->geometryDirty_ = true;
  c->chain_.clear();
  pending_ = true;
}

void PhysicsSystem::Unregister(Collider* c) {
  if (!c->registered_) return;
  DetachCollider(c);
  const std::size_t i = c->slot_;
  colliders_[i] = colliders_.back();
  colliders_[i]->slot_ = i;
  colliders_.pop_back();
  c->registered_ = false;
}

void PhysicsSystem::Register(Joint* j) {
  if (j->registered_) return;
  j->registered_ = true;
  j->slot_ = joints_.size();
  joints_.push_back(j);
  // The world joint is built in SyncJoints, once a registered body is found on the joint's object.
  j->dirty_ = true;
  pending_ = jointsDirty_ = true;
}

void PhysicsSystem::Unregister(Joint* j) {
  if (!j->registered_) return;
  if (j->joint_) world_.DestroyJoint(j->joint_);
  j->joint_ = 0;
  const std::size_t i = j->slot_;
  joints_[i] = joints_.back();
  joints_[i]->slot_ = i;
  joints_.pop_back();
  j->registered_ = false;
}

// The table is indexed by the slot part of a handle, which a later shape may reuse. Comparing the
// full handle with the collider's current one makes a stale handle give null instead of the wrong
// collider.
Collider* PhysicsSystem::ColliderOf(std::uint32_t shape) const {
  const std::uint32_t slot = HandleSlot(shape);
  Collider* c = slot < colliderOfShape_.size() ? colliderOfShape_[slot] : nullptr;
  return c && c->shape_ == shape ? c : nullptr;
}

void PhysicsSystem::SetColliderOf(std::uint32_t shape, Collider* c) {
  const std::uint32_t slot = HandleSlot(shape);
  if (slot >= colliderOfShape_.size()) colliderOfShape_.resize(slot + 1, nullptr);
  colliderOfShape_[slot] = c;
}

void PhysicsSystem::ForgetColliderOf(std::uint32_t shape, const Collider* c) {
  const std::uint32_t slot = HandleSlot(shape);
  // The entry is cleared only while it still names this collider, so a slot already passed on to
  // another one is left alone.
  if (shape && slot < colliderOfShape_.size() && colliderOfShape_[slot] == c) colliderOfShape_[slot] = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Keeping the world in step with the scene

void PhysicsSystem::PrepareForQuery() {
  EnsureSettings();
  // Transform moves raise neither flag, so they alone do not trigger a sync here. Body poses are
  // left out on purpose: they change in the step.
  if (!pending_ && !topologyDirty_) return;
  SyncColliders();
  SyncJoints();
}

void PhysicsSystem::Sync() {
  SyncColliders();
  SyncBodies();
  SyncJoints();
}

// Walks up from the collider's own object, so the nearest registered body wins. Null means the
// collider is static.
Rigidbody* PhysicsSystem::OwnerOf(const Collider* c) const {
  for (const Transform* t = c->transform(); t; t = t->parent()) {
    auto it = bodyOfObject_.find(t->gameObject());
    if (it != bodyOfObject_.end()) return it->second;
  }
  return nullptr;
}

// Expresses the shape's pose in the frame of its body. With no rotation, a body at (1, 0, 0), a
// collider at (3, 0, 0) and a centre of (0, 1, 0), relPos is (2, 0, 0) and the result (2, 1, 0).
// On the body's own object, or without a body, the centre is already in the right frame.
Pose PhysicsSystem::PlaceOnBody(const Collider* c, const Pose& centre) const {
  if (!c->owner_ || c->owner_->gameObject() == c->gameObject()) return centre;
  const Transform* tb = c->owner_->transform();
  const Transform* tc = c->transform();
  const Quaternion inv = Quaternion::Inverse(tb->rotation());
  const Vector3 relPos = inv * (tc->position() - tb->position());
  const Quaternion relRot = inv * tc->rotation();
  return {relPos + relRot * centre.position, relRot * centre.rotation};
}

// Expects a collider with no shape, so DetachCollider has to run first if there was one; the old
// handles are overwritten here.
void PhysicsSystem::AttachCollider(Collider* c, Rigidbody* owner) {
  Transform* t = c->transform();
  ShapeDesc d;
  c->scale_ = t->lossyScale();
  c->Describe(d, c->scale_);
  // Kept apart from d.local, which is about to be placed on the body. ResolveCollider can then
  // place the shape again without describing it anew.
  c->centre_ = d.local;
  c->geometryDirty_ = false;
  c->owner_ = owner;
  if (owner) {
    c->body_ = owner->body_;
    c->ownBody_ = false;
    d.local = PlaceOnBody(c, c->centre_);
  } else {
    BodyDesc bd;
    bd.type = BodyType::Static;
    c->staticPosition_ = t->position();
    c->staticRotation_ = t->rotation();
    bd.pose = {c->staticPosition_, c->staticRotation_};
    c->body_ = world_.CreateBody(bd);
    // Marks the static body as belonging to this collider alone, which tells DetachCollider to
    // destroy the body and not just the shape.
    c->ownBody_ = true;
  }
  d.trigger = c->isTrigger_;
  // Clamped to the 32 layers a mask can hold: 40 becomes 31. SyncColliderSettings clamps the same
  // way, or the two would differ at each sync and update the shape every time.
  d.layer = std::clamp(c->gameObject()->layer, 0, 31);
  d.material = ToMaterial(c->material_.get());
  c->shape_ = world_.AddShape(c->body_, d);
  c->shapeDesc_ = std::move(d);
  SetColliderOf(c->shape_, c);
  c->chain_.clear();
  // The object and all its ancestors, from the bottom up. ResolveCollider compares these pointers
  // to notice reparenting anywhere above.
  for (const Transform* p = t; p; p = p->parent()) c->chain_.push_back(p);
  c->resolvedLayout_ = t->layoutVersion();
}

void PhysicsSystem::DetachCollider(Collider* c) {
  // Destroying a body takes its shapes along, so one call is enough for a static collider. A
  // shared body must survive for its other shapes.
  if (c->shape_) {
    ForgetColliderOf(c->shape_, c);
    if (c->ownBody_)
      world_.DestroyBody(c->body_);
    else
      world_.RemoveShape(c->shape_);
  }
  c->shape_ = c->body_ = 0;
  c->ownBody_ = false;
  c->owner_ = nullptr;
  c->chain_.clear();
}

void PhysicsSystem::ResolveCollider(Collider* c) {
  Transform* t = c->transform();
  // Parents and scale as when last resolved, on the body's own object or a static one: the
  // owner, the geometry and the shape's place on its body are all as they were, only the
  // settings and a static body's pose are left to compare.
  const bool onOwnObject = !c->owner_ || c->owner_->gameObject() == c->gameObject();
  if (c->shape_ && !topologyDirty_ && !c->geometryDirty_ && onOwnObject &&
      c->resolvedLayout_ == t->layoutVersion()) {
    SyncColliderSettings(c, t, false);
    return;
  }
  // The owning body can change when bodies come and go or the hierarchy above changes.
  bool chainChanged = c->chain_.empty();
  // Compares the hierarchy with the recorded chain step by step. A longer or altered one is caught
  // inside the loop, a shorter one by the count after it: with a chain of 3, an object moved to
  // the root ends with n = 1.
  std::size_t n = 0;
  for (const Transform* p = t; p && !chainChanged; p = p->parent(), ++n)
    chainChanged = n >= c->chain_.size() || c->chain_[n] != p;
  chainChanged = chainChanged || n != c->chain_.size();
  if (!c->shape_ || chainChanged || topologyDirty_) {
    Rigidbody* owner = OwnerOf(c);
    // A shape stays on the body it was created on, so a new owner means building it again. With
    // the same owner it is enough to refresh the chain.
    if (!c->shape_ || owner != c->owner_) {
      DetachCollider(c);
      AttachCollider(c, owner);
      return;
    }
    if (chainChanged) {
      c->chain_.clear();
      for (const Transform* p = t; p; p = p->parent()) c->chain_.push_back(p);
    }
  }

  bool changed = false;
  const Vector3 scale = t->lossyScale();
  if (c->geometryDirty_ || !Same(scale, c->scale_)) {
    ShapeDesc d;
    c->scale_ = scale;
    c->Describe(d, scale);
    c->centre_ = d.local;
    // The fresh description has default settings. The last ones sent are copied over so that
    // SyncColliderSettings still compares against what the world holds.
    d.trigger = c->shapeDesc_.trigger;
    d.layer = c->shapeDesc_.layer;
    d.material = c->shapeDesc_.material;
    c->shapeDesc_ = std::move(d);
    c->geometryDirty_ = false;
    changed = true;
  }
  // Recomputed even when the geometry is unchanged, because a collider on a child object can move
  // relative to its body.
  const Pose local = PlaceOnBody(c, c->centre_);
  if (!Same(local, c->shapeDesc_.local)) {
    c->shapeDesc_.local = local;
    changed = true;
  }
  c->resolvedLayout_ = t->layoutVersion();
  SyncColliderSettings(c, t, changed);
}

// The `changed` flag carries geometry and placement changes from the caller, so they share one
// UpdateShape call with the settings. Materials are compared by value, so editing a shared
// PhysicMaterial reaches the colliders that use it.
void PhysicsSystem::SyncColliderSettings(Collider* c, const Transform* t, bool changed) {
  const int layer = std::clamp(c->gameObject()->layer, 0, 31);
  const Material material = ToMaterial(c->material_.get());
  if (c->shapeDesc_.trigger != c->isTrigger_ || c->shapeDesc_.layer != layer ||
      !Same(c->shapeDesc_.material, material)) {
    c->shapeDesc_.trigger = c->isTrigger_;
    c->shapeDesc_.layer = layer;
    c->shapeDesc_.material = material;
    changed = true;
  }
  if (changed) world_.UpdateShape(c->shape_, c->shapeDesc_);

  // A collider with its own static body has no Rigidbody to follow, so its transform is copied
  // from here.
  if (c->ownBody_) {
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    if (!Same(p, c->staticPosition_) || !Same(q, c->staticRotation_)) {
      c->staticPosition_ = p;
      c->staticRotation_ = q;
      world_.SetPose(c->body_, {p, q});
    }
  }
}

void PhysicsSystem::SyncColliders() {
  for (std::size_t i = 0; i < colliders_.size(); ++i) ResolveCollider(colliders_[i]);
  // Cleared after the loop, since ResolveCollider reads topologyDirty_ for each collider.
  topologyDirty_ = false;
  pending_ = false;
}

void PhysicsSystem::SyncBodies() {
  // Runs parallel to bodies_ for WriteBack. Kinematic bodies keep 0.
  awakeBefore_.assign(bodies_.size(), 0);
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* rb = bodies_[i];
    Transform* t = rb->transform();
    if (rb->isKinematic_) {
      // Kinematic bodies follow their transform, with the velocity of the move.
      const Vector3 p = t->position();
      const Quaternion q = t->rotation();
      // Compared with the pose last followed, so a kinematic body at rest gets no MoveKinematic
      // call.
      if (!Same(p, rb->followedPosition_) || !Same(q, rb->followedRotation_)) {
        rb->followedPosition_ = p;
        rb->followedRotation_ = q;
        world_.MoveKinematic(rb->body_, {p, q});
      }
      continue;
    }
    // A dynamic body's transform moved by code since the last step: teleport the body there.
    if (!rb->poseWritten_ || t->parent() != rb->writtenParent_ ||
        !Same(t->localPosition(), rb->writtenLocalPosition_) ||
        !Same(t->localRotation(), rb->writtenLocalRotation_)) {
      // The test uses the local pose and the parent, so moving a parent does not by itself
      // teleport a dynamic child body. Reparenting does count as a move.
      world_.SetPose(rb->body_, {t->position(), t->rotation()});
      rb->poseWritten_ = true;
      rb->writtenLocalPosition_ = t->localPosition();
      rb->writtenLocalRotation_ = t->localRotation();
      rb->writtenParent_ = t->parent();
    }
    awakeBefore_[i] = !world_.IsSleeping(rb->body_);
  }
}

void PhysicsSystem::SyncJoints() {
  if (!jointsDirty_) return;
  jointsDirty_ = false;
  for (Joint* j : joints_) {
    Rigidbody* own = j->GetComponent<Rigidbody>();
    // An unregistered body has no handle in the world, so the joint is treated as having none.
    if (own && !own->registered_) own = nullptr;
    if (!own) {
      // A joint needs a body on its own object; it waits for one.
      if (j->joint_) world_.DestroyJoint(j->joint_);
      j->joint_ = 0;
      continue;
    }
    Rigidbody* connected = j->connectedBody_.get();
    // A joint connected to its own body is built as if nothing were connected, as handle 0.
    if (connected == own) connected = nullptr;
    const std::uint32_t connectedBody = connected && connected->registered_ ? connected->body_ : 0;
    // Destroying either body may have taken the joint with it, so a stored handle alone does not
    // prove that it still exists.
    const bool exists = j->joint_ && world_.IsJoint(j->joint_);
    if (exists && !j->dirty_ && j->builtBody_ == own->body_ && j->builtConnected_ == connectedBody &&
        j->builtConnectedPtr_ == connected)
      continue;

    JointDesc d;
    j->Describe(d);
    d.body = own->body_;
    d.connected = connectedBody;
    d.axis = j->axis_;
    // Anchors are set in the object's unscaled space and the world body has no scale: an anchor of
    // (0, 1, 0) at scale 2 becomes (0, 2, 0). Without a connected body, the connected anchor is
    // passed on unscaled.
    d.anchor = Vector3::Scale(j->anchor_, own->transform()->lossyScale());
    d.autoConfigureConnectedAnchor = j->autoConfigureConnectedAnchor_;
    d.connectedAnchor = connected ? Vector3::Scale(j->connectedAnchor_, connected->transform()->lossyScale())
                                  : j->connectedAnchor_;
    d.enableCollision = j->enableCollision_;
    // Anchors are taken from the scene as it stands: kinematic bodies moved this frame jump
    // to their transform instead of gliding there during the step.
    for (Rigidbody* rb : {own, connected}) {
      if (!rb || !rb->registered_ || !rb->isKinematic_) continue;
      const Transform* t = rb->transform();
      // Recording the jump as followed keeps the next SyncBodies from sending the same move again
      // as a glide.
      rb->followedPosition_ = t->position();
      rb->followedRotation_ = t->rotation();
      world_.SetPose(rb->body_, {rb->followedPosition_, rb->followedRotation_});
    }
    if (exists)
      world_.UpdateJoint(j->joint_, d);
    else
      j->joint_ = world_.CreateJoint(d);
    // What the joint was built against, for the test above that skips joints still up to date.
    j->builtBody_ = own->body_;
    j->builtConnected_ = connectedBody;
    j->builtConnectedPtr_ = connected;
    j->dirty_ = false;
  }
}

void PhysicsSystem::WriteBack() {
  // Parents first, so a child body is not shifted by its parent's write after its own.
  std::vector<std::pair<int, std::size_t>>& order = writeOrder_;  // reused: no allocation a step
  order.clear();
  int deepest = 0;
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    const Rigidbody* rb = bodies_[i];
    // Kinematic bodies take their pose from the transform, so nothing is written back to them.
    if (rb->isKinematic_) continue;
    // Skipped only when asleep both before and after the step. A body that fell asleep during it
    // still needs its final pose written.
    if (!(i < awakeBefore_.size() && awakeBefore_[i]) && world_.IsSleeping(rb->body_)) continue;
    const int depth = Depth(rb->transform());
    deepest = std::max(deepest, depth);
    order.emplace_back(depth, i);
  }
  // Entries come in body order, so (depth, body) order is the stable order by depth: the few
  // depths are counted out rather than sorted.
  if (!std::is_sorted(order.begin(), order.end())) {
    std::vector<std::size_t>& start = depthStart_;
    // Counting sort. For bodies with depths 2, 0, 1, 0 the counts, stored one place up, are [0, 2,
    // 1, 1], and the running sums [0, 2, 3, 4] give the first output index of each depth. Bodies 1
    // and 3 land at 0 and 1, body 2 at 2 and body 0 at 3.
    start.assign(static_cast<std::size_t>(deepest) + 2, 0);
    for (const auto& e : order) ++start[static_cast<std::size_t>(e.first) + 1];
    for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    sortedOrder_.resize(order.size());
    for (const auto& e : order) sortedOrder_[start[static_cast<std::size_t>(e.first)]++] = e;
    // Swapping hands the sorted list to writeOrder_ and lets both vectors keep their capacity for
    // the next step.
    order.swap(sortedOrder_);
  }
  for (const auto& [depth, i] : order) {
    Rigidbody* rb = bodies_[i];
    Transform* t = rb->transform();
    const Pose p = world_.GetPose(rb->body_);
    t->SetPositionAndRotation(p.position, p.rotation);
    rb->poseWritten_ = true;
    // Read back from the transform after the write, not computed, because SyncBodies compares
    // exactly and any rounding in the conversion would look like a move by code.
    rb->writtenLocalPosition_ = t->localPosition();
    rb->writtenLocalRotation_ = t->localRotation();
    rb->writtenParent_ = t->parent();
  }
}

// ---------------------------------------------------------------------------------------------
// Messages

void PhysicsSystem::Dispatch() {
  // Copies: handlers may add, change or remove anything, including through queries.
  if (world_.Events().empty()) return;
  events_ = world_.Events();
  eventPoints_ = world_.EventPoints();
  const std::vector<PairEvent>& events = events_;
  const std::vector<hw::phys::ContactPoint>& points = eventPoints_;

  // The components on the collider's object and, when it differs, on its body's object.
  auto deliver = [this](Collider* receiver, Component::Message message, auto&& call) {
    GameObject* own = receiver->gameObject();
    GameObject* body = receiver->owner_ ? receiver->owner_->gameObject() : nullptr;
    ForEachComponent(own, message, receivers_, call);
    if (body && body != own) ForEachComponent(body, message, receivers_, call);
  };
  auto collision = [&](Collision& c, Collider* self, Collider* other, const PairEvent& e,
                       bool flip) -> const Collision& {
    // Fills a reused Collision as seen from `self`. Normals and relative velocity are stored from
    // shape A's side, so they are negated for B: (0, 1, 0) becomes (0, -1, 0).
    c.collider = other;
    c.gameObject = other->gameObject();
    c.rigidbody = other->owner_;
    c.transform = c.rigidbody ? c.rigidbody->transform() : other->transform();
    c.relativeVelocity = flip ? -e.relativeVelocity : e.relativeVelocity;
    c.contacts.clear();
    for (std::uint32_t k = 0; k < e.pointCount; ++k) {
      // Each event owns a run of the shared point array: firstPoint 6 with pointCount 2 reads
      // points 6 and 7.
      const hw::phys::ContactPoint& p = points[e.firstPoint + k];
      c.contacts.push_back({p.point, flip ? -p.normal : p.normal, p.separation, self, other});
    }
    return c;
  };

  for (const PairEvent& e : events) {
    Collider* a = ColliderOf(e.shapeA);
    Collider* b = ColliderOf(e.shapeB);
    // A handler of an earlier event may have removed either shape. ColliderOf then gives null, and
    // the event is dropped for both sides.
    if (!a || !b) continue;
    auto stillThere = [&] { return ColliderOf(e.shapeA) == a && ColliderOf(e.shapeB) == b; };
    if (e.kind == PairKind::Trigger) {
      // The hook and the message must be chosen by the same phase: the message selects which
      // components are asked, the hook is what gets called on them.
      void (Component::*hook)(Collider*) = e.phase == PairPhase::Enter  ? &Component::OnTriggerEnter
                                           : e.phase == PairPhase::Stay ? &Component::OnTriggerStay
                                                                        : &Component::OnTriggerExit;
      const Component::Message message = e.phase == PairPhase::Enter  ? Component::kTriggerEnter
                                         : e.phase == PairPhase::Stay ? Component::kTriggerStay
                                                                      : Component::kTriggerExit;
      deliver(a, message, [&](Component* c) { (c->*hook)(b); });
      // The first side's handlers may have destroyed or detached a collider, so both are looked up
      // again before the second side is told.
      if (!stillThere()) continue;
      deliver(b, message, [&](Component* c) { (c->*hook)(a); });
    } else {
      void (Component::*hook)(const Collision&) = e.phase == PairPhase::Enter ? &Component::OnCollisionEnter
                                                  : e.phase == PairPhase::Stay ? &Component::OnCollisionStay
                                                                               : &Component::OnCollisionExit;
      const Component::Message message = e.phase == PairPhase::Enter  ? Component::kCollisionEnter
                                         : e.phase == PairPhase::Stay ? Component::kCollisionStay
                                                                      : Component::kCollisionExit;
      // The two slots are overwritten by later collision events, so a handler must copy what it
      // wants to keep beyond its call.
      const Collision& forA = collision(collisions_[0], a, b, e, false);
      deliver(a, message, [&](Component* c) { (c->*hook)(forA); });
      if (!stillThere()) continue;
      const Collision& forB = collision(collisions_[1], b, a, e, true);
      deliver(b, message, [&](Component* c) { (c->*hook)(forB); });
    }
  }
}
