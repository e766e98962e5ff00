// World setup, settings, the layer matrix and fixed stepping.
#include "physics/bullet/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "physics/bullet/WorldImpl.h"

namespace hw::phys {

namespace {

// Pairs worth a narrow phase: layers allow it, and some message or response can come of it.
class PairFilter : public btOverlapFilterCallback {
 public:
  // Bullet asks this once two bounds overlap, before it creates any contact work for the pair. The
  // checks run from cheap to specific: layers, same owner, rope particles, then body types.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both sides must accept each other: one mask that leaves out the other's group is enough to
    // drop the pair.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const Proxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Proxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    // Objects without a Proxy can't be judged further, so the layer test alone lets them through.
    if (!a || !b) return true;
    // A body's solid object and its trigger object share one BodyRec and sit on top of each other;
    // without this they would pair up permanently.
    if (a->body == b->body) return false;
    // The chain solver keeps particles off other shapes itself; only triggers still see them.
    if ((a->body->particle && !b->trigger) || (b->body->particle && !a->trigger)) return false;
    const BodyType ta = a->body->desc.type, tb = b->body->desc.type;
    // A trigger needs one side that isn't static: a kinematic body in a static trigger passes, two
    // static ones don't. Solid pairs are stricter, since a response needs a dynamic body:
    // kinematic against static is dropped.
    if (a->trigger || b->trigger) return ta != BodyType::Static || tb != BodyType::Static;
    return ta == BodyType::Dynamic || tb == BodyType::Dynamic;
  }
};

// Installed as a process-wide Bullet callback, so it must cope with objects that have no Proxy;
// those get the plain product of the two frictions. Others are combined by the modes of both
// materials.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  const Proxy* pa = ProxyOf(a);
  const Proxy* pb = ProxyOf(b);
  if (!pa || !pb) return a->getFriction() * b->getFriction();
  return CombineValues(pa->material.friction, pb->material.friction, pa->material.frictionCombine,
                       pb->material.frictionCombine);
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  const Proxy* pa = ProxyOf(a);
  const Proxy* pb = ProxyOf(b);
  if (!pa || !pb) return a->getRestitution() * b->getRestitution();
  return CombineValues(pa->material.bounciness, pb->material.bounciness,
                       pa->material.bounceCombine, pb->material.bounceCombine);
}

// Bodies whose shapes disagree on materials get the pair's own shapes' values per point.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
  // Bullet has already filled cp with the whole-body values from the two callbacks above. The
  // child indices pick the shapes that really touch, and their materials overwrite those values.
  // If a proxy or child can't be found, the whole-body values stay.
  const Proxy* p0 = ProxyOf(w0->getCollisionObject());
  const Proxy* p1 = ProxyOf(w1->getCollisionObject());
  if (!p0 || !p1) return false;
  const ShapeRec* s0 = p0->Child(index0);
  const ShapeRec* s1 = p1->Child(index1);
  if (!s0 || !s1) return false;
  const Material& m0 = s0->desc.material;
  const Material& m1 = s1->desc.material;
  cp.m_combinedFriction = CombineValues(m0.friction, m1.friction, m0.frictionCombine, m1.frictionCombine);
  cp.m_combinedRestitution =
      CombineValues(m0.bounciness, m1.bounciness, m0.bounceCombine, m1.bounceCombine);
  return true;
}

}  // namespace

// Passes Bullet's debug lines on to the world's line sink. It holds a reference to the Impl that
// owns it, so it can't outlive that Impl. Text and warnings are dropped.
class DebugDrawer : public btIDebugDraw {
 public:
  explicit DebugDrawer(const PhysicsWorld::Impl& w) : w_(w) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    w_.DrawLine(from, to, color);
  }
  void drawContactPoint(const btVector3& p, const btVector3& n, btScalar, int,
                        const btVector3& color) override {
    w_.DrawLine(p, p + n * 0.1f, color);
  }
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

 private:
  const PhysicsWorld::Impl& w_;
  int mode_ = DBG_DrawWireframe;
};

// Bullet's world keeps raw pointers to the dispatcher, broadphase, solver, filter and drawer, so
// the Impl owns them all and builds them before they are handed over.
PhysicsWorld::Impl::Impl(const WorldSettings& s) : settings(s) {
  // All 32 bits set in each mask: every layer collides with every other until SetLayersCollide
  // clears a pair.
  layerMasks.fill(0xFFFFFFFFu);
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  pairFilter = std::make_unique<PairFilter>();
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                     solver.get(), config.get());
  // Sleeping and static objects keep their bounds; the world updates them when they move.
  world->setForceUpdateAllAabbs(false);
  drawer = std::make_unique<DebugDrawer>(*this);
  world->setDebugDrawer(drawer.get());
  // These three are Bullet globals, not members of one world. Each Impl installs the same
  // functions, so several worlds can exist side by side; a function that depended on one
  // particular world would break the others.
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
  gContactAddedCallback = &ContactAdded;
}

// Joints go before bodies, because a Bullet constraint refers to the bodies it connects. Both
// loops run while the Bullet world still exists, since members are destroyed only after this
// block.
PhysicsWorld::Impl::~Impl() {
  for (JointRec* j : jointOrder) ReleaseJoint(*j);
  for (BodyRec* b : bodyOrder) RemoveFromWorld(*b);
}

void PhysicsWorld::Impl::DrawLine(const btVector3& a, const btVector3& b,
                                  const btVector3& color) const {
  if (lineSink) lineSink(FromBt(a), FromBt(b), FromBt(color));
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const WorldSettings& settings)
    : impl_(std::make_unique<Impl>(settings)) {
  // The Impl has merely stored the raw values; this call applies the lower limits and passes them
  // to Bullet.
  SetSettings(settings);
}

PhysicsWorld::~PhysicsWorld() = default;

const WorldSettings& PhysicsWorld::Settings() const { return impl_->settings; }

// Differences are worked out before the stored settings are overwritten, as afterwards there is
// nothing left to compare with. Safe to call with unchanged values: neither joints nor chains are
// then marked for rebuilding.
void PhysicsWorld::SetSettings(const WorldSettings& s) {
  Impl& w = *impl_;
  const bool jointsChanged = s.jointErp != w.settings.jointErp;
  if (s.chainSubsteps != w.settings.chainSubsteps) w.chainsDirty = true;
  w.settings = s;
  // Lower limits for later arithmetic: Step divides by the substep count, and Advance relies on a
  // positive step length to use up its accumulator.
  w.settings.fixedDeltaTime = std::max(s.fixedDeltaTime, 1e-4f);
  w.settings.substeps = std::max(s.substeps, 1);
  w.settings.solverIterations = std::max(s.solverIterations, 1);
  w.settings.maxStepsPerFrame = std::max(s.maxStepsPerFrame, 1);
  btContactSolverInfo& info = w.world->getSolverInfo();
  info.m_numIterations = w.settings.solverIterations;
  info.m_restitutionVelocityThreshold = w.settings.bounceThreshold;
  // Push penetrating bodies apart without adding velocity, however shallow the overlap (by
  // default Bullet does so only past 4 cm, and bounces gain height from the rest).
  info.m_splitImpulse = true;
  info.m_splitImpulsePenetrationThreshold = 0.0f;
  w.world->setGravity(ToBt(w.settings.gravity));
  // Must follow the world's setGravity, which writes to active bodies itself and passes over
  // sleeping ones. This loop gives each body its own gravity again, whether it is awake or not.
  for (BodyRec* b : w.bodyOrder) {
    w.ApplyGravity(*b);
    w.ApplyDamping(*b);
    b->rb->setSleepingThresholds(w.settings.sleepLinear, w.settings.sleepAngular);
  }
  // Joints take in jointErp when they are built, so existing ones are flagged here and rebuilt
  // later rather than on the spot.
  if (jointsChanged) {
    for (JointRec* j : w.jointOrder) j->rebuild = true;
    w.anyJointDirty = true;
  }
}

// Goes through SetSettings so the limits and per-body gravity are applied in one place. Sleeping
// dynamic bodies are then woken, or they would hang where they rest under the old gravity;
// SetSettings alone doesn't wake them.
void PhysicsWorld::SetGravity(Vector3 gravity) {
  WorldSettings s = impl_->settings;
  s.gravity = gravity;
  SetSettings(s);
  for (BodyRec* b : impl_->bodyOrder)
    if (b->desc.type == BodyType::Dynamic) b->rb->activate(true);
}

// Keeps the matrix symmetric: for layers 3 and 8 it changes bit 8 of mask 3 and bit 3 of mask 8.
// Layers outside 0 to 31 are ignored, as a mask has no bit for them.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  Impl& w = *impl_;
  const std::uint32_t oldA = w.layerMasks[a], oldB = w.layerMasks[b];
  if (collide) {
    w.layerMasks[a] |= 1u << b;
    w.layerMasks[b] |= 1u << a;
  } else {
    w.layerMasks[a] &= ~(1u << b);
    w.layerMasks[b] &= ~(1u << a);
  }
  // Filters are refreshed only on a real change, so repeating the same call costs next to nothing.
  if (oldA != w.layerMasks[a] || oldB != w.layerMasks[b]) w.RefreshFilters();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->layerMasks[a] >> b) & 1u;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }
bool PhysicsWorld::QueriesHitTriggers() const { return impl_->queriesHitTriggers; }

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Impl::Substep(int index, float dt) {
  // Each substep runs in a fixed order: inputs for the moving bodies, one Bullet step, then the
  // speed limit, trigger objects and contacts that depend on its result.
  const int n = settings.substeps;
  for (BodyRec* b : moving) {
    btRigidBody& rb = *b->rb;
    // Taken before the solver changes it, and before the particle check below so that particles
    // have one too.
    b->preStepVelocity = rb.getLinearVelocity();
    if (b->particle) continue;  // the chain solver moved it already
    if (b->desc.type == BodyType::Dynamic) {
      // stepSimulation clears applied forces when it returns, so the stored force is applied again
      // in each substep. With 4 substeps of dt / 4 a force still acts for the whole step.
      if (!b->force.isZero()) rb.applyCentralForce(b->force);
      if (!b->torque.isZero()) rb.applyTorque(b->torque);
    } else if (b->hasTarget) {
      // Kinematic moves are spread over the substeps; Bullet derives the velocity that
      // pushes dynamic bodies from each increment.
      const float t = static_cast<float>(index + 1) / static_cast<float>(n);
      btTransform p;
      p.setOrigin(b->kinFrom.getOrigin().lerp(b->kinTo.getOrigin(), t));
      p.setRotation(b->kinFrom.getRotation().slerp(b->kinTo.getRotation(), t));
      // kinFrom and kinTo hold the body's own pose; multiplying by principal turns it into the
      // frame Bullet simulates.
      rb.setWorldTransform(p * b->principal);
    }
  }
  const auto t0 = std::chrono::steady_clock::now();
  // Particles were moved outside Bullet, so their bounds are brought up to date before it searches
  // for pairs.
  RefreshParticleBounds();
  // Zero maximum substeps switches off Bullet's own accumulator: it takes exactly one step of dt,
  // leaving the subdivision to this class.
  world->stepSimulation(dt, 0, dt);
  solverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ++substepCount;
  for (BodyRec* b : moving) {
    // A limit of zero or less means no limit. Otherwise only the length is cut and the axis kept:
    // a spin of 14 rad/s with a limit of 7 is scaled by 0.5.
    if (b->desc.type == BodyType::Dynamic && b->desc.maxAngularVelocity > 0.0f) {
      const btVector3 w = b->rb->getAngularVelocity();
      const float max = b->desc.maxAngularVelocity;
      if (w.length2() > max * max) b->rb->setAngularVelocity(w * (max / w.length()));
    }
    // Triggers live in a separate Bullet object, which has to follow the pose just solved.
    SyncTriggerProxy(*b);
  }
  // Collected after every substep, because the next one updates Bullet's manifolds; Step closes
  // the collection with FinishContacts.
  GatherContacts(index);
}

void PhysicsWorld::Step() {
  Impl& w = *impl_;
  const auto stepStart = std::chrono::steady_clock::now();
  // Pending changes go in first, so the lists walked below are current.
  w.Flush();
  // Bullet wakes every body near an active kinematic one, so a rope hanging from a resting
  // anchor would never sleep. Kinematic bodies stay active only for a while after they were
  // created or moved (long enough for their triggers and contacts to be found).
  constexpr int kKinematicWakeSteps = 30;
  for (BodyRec* b : w.moving) {
    if (b->desc.type != BodyType::Kinematic) continue;
    btRigidBody& rb = *b->rb;
    // A move refills the counter. A body moved once is active for that step and the next 29, and
    // is put to sleep on the one after.
    if (b->hasTarget || b->movedByCode) b->kinematicAwake = kKinematicWakeSteps;
    b->movedByCode = false;
    if (b->kinematicAwake > 0) {
      --b->kinematicAwake;
      rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (rb.getActivationState() != ISLAND_SLEEPING) {
      // Bullet stops deriving velocities for a sleeping kinematic body, so the last ones would
      // stay and keep pushing whatever touches it. Matching the interpolation transform keeps an
      // old gap from turning into a velocity when it wakes.
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
      rb.setInterpolationWorldTransform(rb.getWorldTransform());
      // The plain setter refuses to leave DISABLE_DEACTIVATION, hence the forced one.
      rb.forceActivationState(ISLAND_SLEEPING);
    }
  }
  {
    const auto t0 = std::chrono::steady_clock::now();
    // Chains solve the whole fixed step before Bullet's substeps start, which is why Substep skips
    // particles.
    w.StepChains(w.settings.fixedDeltaTime);
    w.solverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const int n = w.settings.substeps;
  const float dt = w.settings.fixedDeltaTime / static_cast<float>(n);
  for (int i = 0; i < n; ++i) w.Substep(i, dt);
  for (BodyRec* b : w.moving) {
    // Forces last for one fixed step: cleared only after all substeps have used them.
    b->force = b->torque = btVector3(0, 0, 0);
    if (b->hasTarget) {
      b->hasTarget = false;
      // The substeps' interpolation ends exactly on the target; make sure of it.
      b->rb->setWorldTransform(b->kinTo * b->principal);
      // The transform was just set again, so the trigger object is aligned once more.
      w.SyncTriggerProxy(*b);
    }
  }
  w.FinishContacts();
  ++w.stepCount;
  w.stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
}

// With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over to the next frame.
// Negative frame times count as zero.
int PhysicsWorld::Advance(float frameDelta, const std::function<void()>& onStep) {
  Impl& w = *impl_;
  const float fixed = w.settings.fixedDeltaTime;
  w.accumulator += std::max(frameDelta, 0.0f);
  int steps = 0;
  // A hair of tolerance so 1/60 s frames give exactly one step despite rounding.
  while (w.accumulator >= fixed * 0.9999f && steps < w.settings.maxStepsPerFrame) {
    Step();
    // Runs between steps, so the callback can read this step's events before another step begins.
    if (onStep) onStep();
    // The tolerance can start a step slightly early; the floor stops the remainder from going
    // negative.
    w.accumulator = std::max(w.accumulator - fixed, 0.0f);
    ++steps;
  }
  // A frame that fell too far behind drops the rest of its backlog instead of spiralling.
  if (w.accumulator >= fixed) w.accumulator = 0.0f;
  return steps;
}

std::uint64_t PhysicsWorld::StepCount() const { return impl_->stepCount; }
double PhysicsWorld::SolverSeconds() const { return impl_->solverSeconds; }
double PhysicsWorld::StepSeconds() const { return impl_->stepSeconds; }

// Both lists are returned by reference to the world's own storage; a caller that may step the
// world while reading needs a copy.
const std::vector<PairEvent>& PhysicsWorld::Events() const { return impl_->events; }
const std::vector<ContactPoint>& PhysicsWorld::EventPoints() const { return impl_->eventPoints; }

// ---------------------------------------------------------------------------------------------
// Debug drawing

void PhysicsWorld::SetDebugLineSink(LineSink sink) { impl_->lineSink = std::move(sink); }
void PhysicsWorld::SetDrawCasts(bool on) { impl_->drawCasts = on; }

void PhysicsWorld::DebugDrawShapes() const {
  Impl& w = *impl_;
  if (!w.lineSink) return;
  // Brings pending changes in first, so the drawing matches what the next step would use.
  w.Flush();
  for (const BodyRec* b : w.bodyOrder) {
    if (!b->inWorld) continue;
    btVector3 color(0.6f, 0.6f, 0.6f);  // static
    if (b->desc.type == BodyType::Kinematic) color = btVector3(0.3f, 0.5f, 1.0f);
    // Bright green while awake, dark green while asleep.
    if (b->desc.type == BodyType::Dynamic)
      color = b->rb->isActive() ? btVector3(0.2f, 1.0f, 0.2f) : btVector3(0.1f, 0.5f, 0.1f);
    if (!b->solid.children.empty())
      w.world->debugDrawObject(b->rb->getWorldTransform(), b->rb->getCollisionShape(), color);
    // Drawn in addition to the solid part, so a body with both kinds of shape appears in two
    // colours.
    if (b->trigObj)
      w.world->debugDrawObject(b->trigObj->getWorldTransform(), b->trigObj->getCollisionShape(),
                               btVector3(1.0f, 0.85f, 0.1f));
  }
}

}  // namespace hw::phys
