// Rope chains solved position-based (XPBD): light spheres held only by ball joints are particles,
// their joints distance links solved in many small substeps of one sweep each before the world's
// own step. Ten times cheaper than the same chain of Bullet joints, and stiffer. A body of the
// world tied to a particle (the boy, a crate, a kinematic hook) takes part in the solve with its
// mass and inertia and is handed back to the world, so its contacts and other joints stay Bullet's.
#include <algorithm>
#include <cmath>

#include <LinearMath/btAabbUtil2.h>

#include "physics/bullet/WorldImpl.h"

namespace hw::phys {

namespace {

constexpr float kMaxParticleRadius = 0.15f;  // a rope segment; anything bigger keeps its contacts
constexpr int kQuietStepsToSleep = 60;
constexpr std::uint32_t kFreezePosition = kFreezePosX | kFreezePosY | kFreezePosZ;

btVector3 Mul(const btVector3& a, const btVector3& b) { return {a.x() * b.x(), a.y() * b.y(), a.z() * b.z()}; }

// World point of a node's anchor.
btVector3 AnchorPoint(const ChainNode& n, const btVector3& local) {
  if (n.kind == ChainNode::Kind::Particle || local.isZero()) return n.x;
  return n.x + quatRotate(n.q, local);
}

// How easily a node gives along direction d at world offset r from its centre. A particle's
// linear factor is one on every axis, so its give is its inverse mass (d is a unit vector).
[[gnu::always_inline]] inline float Give(const ChainNode& n, const btVector3& r, const btVector3& d) {
  if (n.invMass == 0.0f) return 0.0f;
  if (n.kind == ChainNode::Kind::Particle) return n.invMass * d.dot(d);
  const btVector3 lf = Mul(n.linearFactor, d);
  float w = n.invMass * lf.dot(d);
  if (n.kind == ChainNode::Kind::Dynamic) {
    const btVector3 rn = r.cross(d);
    w += rn.dot(Mul(n.angularFactor, n.invInertia * rn));
  }
  return w;
}

[[gnu::always_inline]] inline void Push(ChainNode& n, const btVector3& r, const btVector3& p) {
  if (n.invMass == 0.0f) return;
  if (n.kind == ChainNode::Kind::Particle) {
    n.x += p * n.invMass;
    return;
  }
  n.x += Mul(n.linearFactor, p) * n.invMass;
  if (n.kind != ChainNode::Kind::Dynamic) return;
  const btVector3 dtheta = Mul(n.angularFactor, n.invInertia * r.cross(p));
  if (dtheta.isZero()) return;
  n.q += btQuaternion(dtheta.x(), dtheta.y(), dtheta.z(), 0.0f) * n.q * 0.5f;
  n.q.normalize();
}

// Deepest way out of a shape for a sphere at p: normal and depth (> 0 when they overlap).
bool SphereOut(const ChainObstacle& o, const btVector3& p, float radius, btVector3& normal,
               float& depth) {
  const ShapeDesc& d = o.shape->desc;
  const btVector3 local = o.pose.invXform(p);
  btVector3 out;  // local normal
  float dist;     // signed distance from the shape's surface to the centre
  switch (d.kind) {
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: {
      btVector3 axisPoint(0, 0, 0);
      if (d.kind == ShapeKind::Capsule) {
        const float half = std::max(0.5f * d.height - d.radius, 0.0f);
        axisPoint[d.axis] = std::clamp(local[d.axis], -half, half);
      }
      const btVector3 off = local - axisPoint;
      const float len = off.length();
      out = len > 1e-6f ? off / len : btVector3(0, 1, 0);
      dist = len - d.radius;
      break;
    }
    case ShapeKind::Box:
    case ShapeKind::ConvexHull: {
      const btVector3& half = o.boxHalf;
      const btVector3 q = local - o.boxCentre;
      const btVector3 clamped(std::clamp(q.x(), -half.x(), half.x()), std::clamp(q.y(), -half.y(), half.y()),
                              std::clamp(q.z(), -half.z(), half.z()));
      const btVector3 off = q - clamped;
      const float len = off.length();
      if (len > 1e-6f) {
        out = off / len;
        dist = len;
      } else {  // centre inside: out through the nearest face
        int axis = 0;
        float best = BT_LARGE_FLOAT;
        for (int i = 0; i < 3; ++i) {
          const float gap = half[i] - std::abs(q[i]);
          if (gap < best) {
            best = gap;
            axis = i;
          }
        }
        out = btVector3(0, 0, 0);
        out[axis] = q[axis] < 0.0f ? -1.0f : 1.0f;
        dist = -best;
      }
      break;
    }
    default:
      return false;
  }
  depth = radius - dist;
  if (depth <= 0.0f) return false;
  normal = quatRotate(o.pose.getRotation(), out);
  return true;
}

float SphereRadius(const BodyRec& b) {
  float r = 0.0f;
  for (const ShapeRec* s : b.solid.children) r = std::max(r, s->desc.radius);
  return r;
}

// A box as SphereOut meets it: a box shape itself, a hull by its bounding box. False for a hull
// without points, which nothing can touch.
bool BoxOf(const ShapeDesc& d, btVector3& centre, btVector3& half) {
  centre = btVector3(0, 0, 0);
  half = ToBt(d.halfExtents);
  if (d.kind != ShapeKind::ConvexHull) return true;
  if (d.points.empty()) return false;
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (const Vector3& v : d.points) {
    lo.setMin(ToBt(v));
    hi.setMax(ToBt(v));
  }
  centre = (lo + hi) * 0.5f;
  half = (hi - lo) * 0.5f;
  return true;
}

}  // namespace

bool PhysicsWorld::Impl::IsBallJoint(const JointDesc& d) const {
  for (int i = 0; i < 3; ++i) {
    if (d.linear[i] != Motion::Locked || d.angular[i] != Motion::Free) return false;
    if (d.linearDrive[i].active() || d.angularDrive[i].active()) return false;
  }
  return true;
}

bool PhysicsWorld::Impl::QualifiesAsParticle(const BodyRec& b) const {
  if (settings.chainSubsteps <= 0 || b.desc.type != BodyType::Dynamic) return false;
  if ((b.desc.freeze & kFreezePosition) != 0 || b.joints.empty()) return false;
  for (const JointRec* j : b.joints)
    if (!IsBallJoint(j->desc)) return false;
  for (const ShapeRec* s : b.shapes) {
    if (!s->enabled) continue;
    if (s->desc.kind != ShapeKind::Sphere || s->desc.trigger || s->desc.radius > kMaxParticleRadius) return false;
    if (s->desc.local.position.sqrMagnitude() > 1e-8f) return false;
  }
  return true;
}

void PhysicsWorld::Impl::ClassifyChains() {
  chainsDirty = false;
  bool changed = false;
  for (BodyRec* b : bodyOrder) {
    const bool particle = QualifiesAsParticle(*b);
    if (particle == b->particle) continue;
    b->particle = particle;
    changed = true;
    // Its gravity, drag, motion and contacts are the chain solver's now (or Bullet's again); a
    // body still to be rebuilt gets all of that from its rebuild.
    if (!b->shapesDirty) {
      const bool wasIn = b->inWorld;
      RemoveFromWorld(*b);
      ApplyType(*b);
      if (wasIn) AddToWorld(*b);
    }
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  for (JointRec* j : jointOrder) {
    const bool chain = IsBallJoint(j->desc) && (j->a->particle || (j->b && j->b->particle));
    if (chain == j->chain) continue;
    changed = true;
    j->chain = chain;
    j->chainRest = -1.0f;
    j->rebuild = true;
    anyJointDirty = true;
  }
  if (changed) {  // bodies elsewhere come and go without waking the ropes
    chainsAsleep = false;
    chainQuietSteps = 0;
  }
}

// What a chain link spans now: from a particle's centre, or a body's anchor.
float PhysicsWorld::Impl::ChainLinkSpan(const JointRec& j) const {
  const btVector3 pa = j.a->particle ? j.a->rb->getCenterOfMassPosition()
                                     : (j.a->ObjectPose() * j.frameInObjA).getOrigin();
  btVector3 pb = j.frameInObjB.getOrigin();
  if (j.b)
    pb = j.b->particle ? j.b->rb->getCenterOfMassPosition() : (j.b->ObjectPose() * j.frameInObjB).getOrigin();
  return (pb - pa).length();
}

// The link's length is what it spans when it is built.
void PhysicsWorld::Impl::BuildChainLink(JointRec& j) {
  j.chainRest = ChainLinkSpan(j);
  if (j.a->desc.type == BodyType::Dynamic) j.a->rb->activate(true);
  if (j.b && j.b->desc.type == BodyType::Dynamic) j.b->rb->activate(true);
}

void PhysicsWorld::Impl::RebuildChainLists() {
  for (BodyRec* b : bodyOrder) b->chainNode = -1;
  chainNodes.clear();
  chainLinks.clear();
  auto nodeOf = [&](BodyRec* b) {
    if (b && b->chainNode >= 0) return b->chainNode;
    ChainNode n;
    n.body = b;
    if (!b)
      n.kind = ChainNode::Kind::Fixed;
    else if (b->particle)
      n.kind = ChainNode::Kind::Particle;
    else
      n.kind = b->desc.type == BodyType::Dynamic ? ChainNode::Kind::Dynamic : ChainNode::Kind::Fixed;
    chainNodes.push_back(n);
    const int index = static_cast<int>(chainNodes.size()) - 1;
    if (b) b->chainNode = index;
    return index;
  };
  for (JointRec* j : jointOrder) {
    if (!j->chain) continue;
    ChainLink l;
    l.joint = j;
    l.a = nodeOf(j->a);
    if (j->b) {
      l.b = nodeOf(j->b);
    } else {
      l.b = nodeOf(nullptr);
      chainNodes[static_cast<std::size_t>(l.b)].x = j->frameInObjB.getOrigin();
      chainNodes[static_cast<std::size_t>(l.b)].q = btQuaternion::getIdentity();
    }
    l.ra = j->a->particle ? btVector3(0, 0, 0) : (j->a->principalInverse * j->frameInObjA).getOrigin();
    l.rb = !j->b ? btVector3(0, 0, 0)
                 : j->b->particle ? btVector3(0, 0, 0) : (j->b->principalInverse * j->frameInObjB).getOrigin();
    l.rest = j->chainRest;
    chainLinks.push_back(l);
  }
}

void PhysicsWorld::Impl::StepChains(float dt) {
  if (chainLinks.empty()) return;
  const float sleepV2 = settings.sleepLinear * settings.sleepLinear;
  const float sleepW2 = settings.sleepAngular * settings.sleepAngular;

  if (chainsAsleep) {
    bool wake = false;
    for (const ChainNode& n : chainNodes) {
      if (!n.body) continue;
      const btRigidBody& rb = *n.body->rb;
      if (n.kind == ChainNode::Kind::Fixed)
        wake = wake || n.body->hasTarget || n.body->movedByCode;
      else
        wake = wake || (rb.isActive() && (rb.getLinearVelocity().length2() > sleepV2 ||
                                          rb.getAngularVelocity().length2() > sleepW2 ||
                                          n.kind == ChainNode::Kind::Dynamic));
    }
    // A hook is a node; a blade or a door moving into a resting rope is not. Only solid shapes the
    // particles would meet count: the boy's animated limbs move beside his rope every frame.
    for (std::size_t i = 0; !wake && i < moving.size(); ++i) {
      const BodyRec& b = *moving[i];
      if (b.desc.type != BodyType::Kinematic || !(b.hasTarget || b.movedByCode) || !b.inWorld) continue;
      if ((static_cast<std::uint32_t>(b.solid.group) & chainLayers) == 0) continue;
      const btBroadphaseProxy* proxy = b.rb->getBroadphaseHandle();
      if (!proxy) continue;
      wake = TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, chainLo, chainHi);
    }
    if (!wake) return;
    chainsAsleep = false;
    chainQuietSteps = 0;
  }

  // Into the solve from where the world has everything now.
  for (ChainNode& n : chainNodes) {
    n.kinematicMove = false;
    if (!n.body) {
      n.invMass = 0.0f;
      continue;
    }
    BodyRec& b = *n.body;
    btRigidBody& rb = *b.rb;
    n.x = rb.getCenterOfMassPosition();
    n.q = rb.getOrientation();
    n.v = rb.getLinearVelocity();
    n.w = rb.getAngularVelocity();
    n.linearFactor = rb.getLinearFactor();
    n.angularFactor = rb.getAngularFactor();
    switch (n.kind) {
      case ChainNode::Kind::Fixed:
        n.invMass = 0.0f;
        if (b.hasTarget) {
          n.kinematicMove = true;
          n.kinFrom = b.kinFrom * b.principal;
          n.kinTo = b.kinTo * b.principal;
        }
        break;
      case ChainNode::Kind::Particle: {
        const float mass = std::max(b.desc.mass, 1e-7f);
        n.invMass = 1.0f / mass;
        n.linearFactor = btVector3(1, 1, 1);
        n.accel = (b.desc.useGravity ? ToBt(settings.gravity) : btVector3(0, 0, 0)) + b.force / mass;
        n.damp = std::pow(1.0f + settings.fixedDeltaTime * std::max(b.desc.drag, 0.0f),
                          -1.0f / static_cast<float>(settings.chainSubsteps));
        n.w = btVector3(0, 0, 0);
        break;
      }
      case ChainNode::Kind::Dynamic:
        n.invMass = rb.getInvMass();
        n.invInertia = rb.getInvInertiaTensorWorld();
        n.accel = Mul(n.linearFactor, rb.getGravity() + b.force * rb.getInvMass());
        break;
    }
  }

  // What the particles may touch: solid shapes on layers theirs collide with, near them.
  chainObstacles.clear();
  std::uint32_t layers = 0;
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  float reach = 0.0f;
  for (const ChainNode& n : chainNodes) {
    if (n.kind != ChainNode::Kind::Particle) continue;
    for (const ShapeRec* s : n.body->solid.children) layers |= layerMasks[std::clamp(s->desc.layer, 0, 31)];
    lo.setMin(n.x);
    hi.setMax(n.x);
    reach = std::max(reach, n.v.length() * dt);
  }
  const btVector3 grow(reach + kMaxParticleRadius, reach + kMaxParticleRadius, reach + kMaxParticleRadius);
  lo -= grow;
  hi += grow;
  if (layers != 0) {
    for (BodyRec* b : bodyOrder) {
      // Static and kinematic shapes only: a rope pushing a body one way could hold up the very
      // crate it hangs (the segment pushed out of it pulls it up), and a light rope hardly
      // moves a body anyway.
      if (b->particle || b->desc.type == BodyType::Dynamic || !b->inWorld || b->solid.children.empty())
        continue;
      const btTransform pose = b->ObjectPose();
      for (const ShapeRec* s : b->solid.children) {
        if (!((layers >> std::clamp(s->desc.layer, 0, 31)) & 1u)) continue;
        ChainObstacle o;
        o.shape = s;
        o.pose = pose * ToBt(s->desc.local);
        s->shape->getAabb(o.pose, o.lo, o.hi);
        if (!TestAabbAgainstAabb2(o.lo, o.hi, lo, hi)) continue;
        if ((s->desc.kind == ShapeKind::Box || s->desc.kind == ShapeKind::ConvexHull) &&
            !BoxOf(s->desc, o.boxCentre, o.boxHalf))
          continue;
        chainObstacles.push_back(o);
      }
    }
  }
  chainNearStart.assign(chainNodes.size() + 1, 0);
  chainNear.clear();
  for (std::size_t i = 0; i < chainNodes.size(); ++i) {
    chainNearStart[i] = static_cast<std::uint32_t>(chainNear.size());
    const ChainNode& n = chainNodes[i];
    if (n.kind != ChainNode::Kind::Particle || n.body->solid.children.empty()) continue;
    const float r = SphereRadius(*n.body) + n.v.length() * dt + 0.01f;
    const btVector3 reachOf(r, r, r);
    const int layer = std::clamp(n.body->solid.children.front()->desc.layer, 0, 31);
    for (std::size_t k = 0; k < chainObstacles.size(); ++k) {
      const ChainObstacle& o = chainObstacles[k];
      if (!((layerMasks[layer] >> std::clamp(o.shape->desc.layer, 0, 31)) & 1u)) continue;
      if (!TestAabbAgainstAabb2(o.lo, o.hi, n.x - reachOf, n.x + reachOf)) continue;
      if (Linked(n.body, o.shape->body)) continue;
      chainNear.push_back(static_cast<std::uint32_t>(k));
    }
  }
  chainNearStart[chainNodes.size()] = static_cast<std::uint32_t>(chainNear.size());

  const int steps = settings.chainSubsteps;
  const float h = dt / static_cast<float>(steps);
  const float alpha = settings.chainCompliance / (h * h);
  const float friction = std::clamp(settings.chainFriction, 0.0f, 1.0f);
  const int linkCount = static_cast<int>(chainLinks.size());
  for (int s = 0; s < steps; ++s) {
    const float t = static_cast<float>(s + 1) / static_cast<float>(steps);
    for (ChainNode& n : chainNodes) {
      n.xPrev = n.x;
      n.qPrev = n.q;
      if (n.kinematicMove) {
        n.x = n.kinFrom.getOrigin().lerp(n.kinTo.getOrigin(), t);
        n.q = n.kinFrom.getRotation().slerp(n.kinTo.getRotation(), t);
        continue;
      }
      if (n.invMass == 0.0f) continue;
      n.v = (n.v + n.accel * h) * (n.kind == ChainNode::Kind::Particle ? n.damp : 1.0f);
      n.x += n.v * h;
      if (n.kind == ChainNode::Kind::Dynamic && !n.w.isZero()) {
        n.q += btQuaternion(n.w.x(), n.w.y(), n.w.z(), 0.0f) * n.q * (0.5f * h);
        n.q.normalize();
      }
    }
    // One sweep in the same order every substep: alternating it sloshes the chain's remaining
    // stretch from end to end, which reads as metres a second of false speed and never sleeps.
    for (int k = 0; k < linkCount; ++k) {
      const ChainLink& l = chainLinks[static_cast<std::size_t>(k)];
      ChainNode& a = chainNodes[static_cast<std::size_t>(l.a)];
      ChainNode& b = chainNodes[static_cast<std::size_t>(l.b)];
      const btVector3 pa = AnchorPoint(a, l.ra);
      const btVector3 pb = AnchorPoint(b, l.rb);
      btVector3 d = pb - pa;
      const float len = d.length();
      if (len < 1e-7f) continue;
      d /= len;
      const btVector3 ra = pa - a.x, rb = pb - b.x;
      const float w = Give(a, ra, d) + Give(b, rb, d);
      if (w <= 0.0f) continue;
      const float lambda = (len - l.rest) / (w + alpha);
      Push(a, ra, d * lambda);
      Push(b, rb, d * -lambda);
    }
    const bool last = s == steps - 1;
    for (std::size_t i = 0; i < chainNodes.size(); ++i) {
      if (chainNearStart[i] == chainNearStart[i + 1]) continue;
      ChainNode& n = chainNodes[i];
      const float radius = SphereRadius(*n.body);
      for (std::uint32_t k = chainNearStart[i]; k < chainNearStart[i + 1]; ++k) {
        const ChainObstacle& o = chainObstacles[chainNear[k]];
        btVector3 normal;
        float depth;
        if (!SphereOut(o, n.x, radius, normal, depth)) continue;
        n.x += normal * depth;
        const btVector3 moved = n.x - n.xPrev;
        n.x -= (moved - normal * normal.dot(moved)) * friction;
        if (!last) continue;
        // Told as a collision pair, like any contact of the world's own.
        const ShapeRec* mine = n.body->solid.children.front();
        const ShapeRec* other = o.shape;
        const bool flip = mine->serial > other->serial;
        const ShapeRec* loS = flip ? other : mine;
        const ShapeRec* hiS = flip ? mine : other;
        PairObservation obs;
        obs.key = {loS->serial, hiS->serial};
        obs.kind = PairKind::Collision;
        obs.shapeLo = loS->id;
        obs.shapeHi = hiS->id;
        obs.bodyLo = loS->body->id;
        obs.bodyHi = hiS->body->id;
        obs.substep = settings.substeps - 1;
        obs.seq = static_cast<std::uint32_t>(observed.size());
        obs.point.point = FromBt(n.x - normal * radius);
        // From hi towards lo: out of the obstacle when the particle is lo.
        obs.point.normal = FromBt(flip ? -normal : normal);
        obs.point.separation = 0.0f;
        const btVector3 otherV = other->body->desc.type == BodyType::Static ? btVector3(0, 0, 0)
                                                                            : other->body->rb->getLinearVelocity();
        const btVector3 mineV = n.v;
        obs.relativeVelocity = FromBt(flip ? mineV - otherV : otherV - mineV);
        observed.push_back(obs);
      }
    }
    const float inv = 1.0f / h;
    for (ChainNode& n : chainNodes) {
      if (n.invMass == 0.0f) continue;
      n.v = (n.x - n.xPrev) * inv;
      if (n.kind != ChainNode::Kind::Dynamic) continue;
      const btQuaternion dq = n.q * n.qPrev.inverse();
      n.w = btVector3(dq.x(), dq.y(), dq.z()) * (2.0f * inv);
      if (dq.w() < 0.0f) n.w = -n.w;
    }
  }

  // A chain quiet for long enough falls asleep where the solve left it; otherwise everything is
  // handed back so the world's step ends where the solve did.
  bool quiet = true;
  for (const ChainNode& n : chainNodes)
    if (n.body && n.invMass != 0.0f) quiet = quiet && n.v.length2() <= sleepV2 && n.w.length2() <= sleepW2;
  chainQuietSteps = quiet ? chainQuietSteps + 1 : 0;
  chainsAsleep = chainQuietSteps >= kQuietStepsToSleep;
  if (chainsAsleep) {
    chainLo = lo;  // where the particles were, grown by their reach
    chainHi = hi;
    chainLayers = layers;
  }
  const int worldSteps = std::max(settings.substeps, 1);
  for (ChainNode& n : chainNodes) {
    if (!n.body || n.invMass == 0.0f) continue;
    btRigidBody& rb = *n.body->rb;
    if (n.kind == ChainNode::Kind::Particle || chainsAsleep) {
      btTransform t = n.kind == ChainNode::Kind::Particle ? rb.getWorldTransform() : btTransform(n.q);
      t.setOrigin(n.x);
      rb.setWorldTransform(t);
      rb.setInterpolationWorldTransform(t);
      rb.setLinearVelocity(chainsAsleep ? btVector3(0, 0, 0) : n.v);
      rb.setAngularVelocity(btVector3(0, 0, 0));
      // Bullet leaves a sleeping kinematic object's speed alone (see ApplyType).
      rb.forceActivationState(ISLAND_SLEEPING);
      if (chainsAsleep && n.body->inWorld) world->updateSingleAabb(&rb);
      continue;
    }
    // The world's substeps add gravity before moving: start where they end on the solved pose.
    const btVector3 v0 = n.v - n.accel * dt;
    const btVector3 x0 = n.x - v0 * dt -
                         n.accel * (dt * dt * static_cast<float>(worldSteps + 1) /
                                    (2.0f * static_cast<float>(worldSteps)));
    btQuaternion q0 = n.q;
    const float angle = n.w.length() * dt;
    if (angle > 1e-7f) q0 = btQuaternion(n.w / n.w.length(), -angle) * n.q;
    rb.setWorldTransform(btTransform(q0, x0));
    rb.setLinearVelocity(v0);
    rb.setAngularVelocity(n.w);
    rb.activate(true);
  }
}

// Bullet updates the bounds of active objects only. The particles' are set before every substep:
// the first moves them, the rest keep them among the broadphase's moving proxies, which are
// updated in place; a proxy left alone for two substeps is moved to the resting tree, and taking
// it out of there again every step cost more than the whole chain solve.
void PhysicsWorld::Impl::RefreshParticleBounds() {
  if (chainLinks.empty() || chainsAsleep) return;
  for (const ChainNode& n : chainNodes)
    if (n.kind == ChainNode::Kind::Particle && n.body->inWorld) world->updateSingleAabb(n.body->rb.get());
}

float PhysicsWorld::Impl::ChainLinkError(const JointRec& j) const {
  return std::abs(ChainLinkSpan(j) - j.chainRest);
}

}  // namespace hw::phys
