// Ray casts, shape sweeps and overlap tests filtered by layer mask and the trigger switch.
#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/bullet/WorldImpl.h"

namespace hw::phys {

namespace {

// Answers ray casts, sweeps and overlap tests by running Bullet's queries through collector
// callbacks that turn collision objects into shape and body ids. Filtering happens twice:
// needsCollision drops whole objects by their layer bits, then addSingleResult checks the single
// shape, because children of one body may differ in layer or be disabled. Rays and sweeps are
// first cut to the world's bounds by ClipToWorld. A sweep also starts with an overlap test, whose
// result, sorted by serial, tells its collector which shapes to leave out.
bool ShapeAccepted(const ShapeRec* s, const QueryFilter& f, bool triggers) {
  if (!s || !s->enabled) return false;
  if (!((f.layerMask >> std::clamp(s->desc.layer, 0, 31)) & 1u)) return false;
  return triggers || !s->desc.trigger;
}

// Coarse test on the whole object: one shared layer bit is enough, so an accepted object may still
// hold shapes the filter excludes. A layer mask of 0 accepts nothing.
bool ObjectAccepted(const btCollisionObject* o, const QueryFilter& f, bool triggers) {
  const Proxy* p = ProxyOf(o);
  if (!p || p->children.empty()) return false;
  if (p->trigger && !triggers) return false;
  return (static_cast<std::uint32_t>(p->group) & f.layerMask) != 0;
}

// For a compound, Bullet puts the child index in m_triangleIndex. Without shape info the index is
// -1, which Child maps to the first shape.
const ShapeRec* HitShape(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
  const Proxy* p = ProxyOf(o);
  return p ? p->Child(info ? info->m_triangleIndex : -1) : nullptr;
}

// Nearest first; ties in the order the shapes were made.
struct NearerFirst {
  const PhysicsWorld::Impl& w;
  // Ties go by serial and not by id, because slots are reused and a lower id need not be older. An
  // id that finds no record counts as 0 and comes first.
  std::uint32_t Serial(ShapeId id) const {
    const ShapeRec* s = w.FindShape(id);
    return s ? s->serial : 0;
  }
  bool operator()(const QueryHit& a, const QueryHit& b) const {
    return a.distance != b.distance ? a.distance < b.distance : Serial(a.shape) < Serial(b.shape);
  }
};

// Works in two modes. With `all` null it keeps the nearest hit, shrinking m_closestHitFraction so
// Bullet can skip what lies farther. With a list it leaves the fraction alone, so nothing is cut
// off, and it appends each accepted report without merging those of the same shape.
struct RayCollector : btCollisionWorld::RayResultCallback {
  RayCollector(const QueryFilter& f, bool t, btVector3 from, btVector3 to, float len,
               std::vector<QueryHit>* all)
      : filter(f), triggers(t), from(from), to(to), length(len), all(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectAccepted(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter,
                          triggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const ShapeRec* s = HitShape(r.m_collisionObject, r.m_localShapeInfo);
    // Returning the unchanged fraction lets the ray pass through a rejected shape and still find
    // what is behind it.
    if (!ShapeAccepted(s, filter, triggers)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0.0f) n.normalize();
    // The fraction runs along the clipped ray, so it is scaled by that length: 0.25 of a ray cut
    // to 20 gives a distance of 5.
    QueryHit h{s->id, s->body->id, FromBt(from.lerp(to, r.m_hitFraction)), FromBt(n),
               r.m_hitFraction * length};
    if (all) {
      all->push_back(h);
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    // The ray callback's hasHit() tests this pointer, so it is meaningful only in nearest mode.
    m_collisionObject = r.m_collisionObject;
    best = h;
    return m_closestHitFraction;
  }

  QueryFilter filter;
  bool triggers;
  btVector3 from, to;
  float length;
  std::vector<QueryHit>* all;
  QueryHit best;
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  // `skip` is held by reference and must outlive the collector; it must also be sorted by serial
  // for the binary search below.
  SweepCollector(const QueryFilter& f, bool t, float len, const std::vector<ShapeRec*>& skip,
                 std::vector<QueryHit>* all)
      : filter(f), triggers(t), length(len), skip(skip), all(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectAccepted(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter,
                          triggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const ShapeRec* s = HitShape(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!ShapeAccepted(s, filter, triggers)) return m_closestHitFraction;
    if (std::binary_search(skip.begin(), skip.end(), s, [](const ShapeRec* a, const ShapeRec* b) {
          return a->serial < b->serial;
        }))
      return m_closestHitFraction;  // overlapping at the start: reported apart, or not at all
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0.0f) n.normalize();
    // Unlike the normal, the hit point is used as a world position without any transform, whatever
    // its name says.
    QueryHit h{s->id, s->body->id, FromBt(r.m_hitPointLocal), FromBt(n), r.m_hitFraction * length};
    if (all) {
      // A shape may be reported more than once (compound parts): keep its nearest hit.
      for (QueryHit& e : *all) {
        if (e.shape == h.shape) {
          if (h.distance < e.distance) e = h;
          return m_closestHitFraction;
        }
      }
      all->push_back(h);
      return m_closestHitFraction;
    }
    // The convex callback's hasHit() compares this fraction with 1, so lowering it both records
    // the hit and prunes farther ones; no object pointer is needed.
    m_closestHitFraction = r.m_hitFraction;
    best = h;
    return m_closestHitFraction;
  }

  QueryFilter filter;
  bool triggers;
  float length;
  const std::vector<ShapeRec*>& skip;
  std::vector<QueryHit>* all;
  QueryHit best;
};

// Collects each accepted shape touching the probe once, in whatever order Bullet reports the
// contacts.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* self, const QueryFilter& f, bool t,
                   std::vector<ShapeRec*>& out)
      : self(self), filter(f), triggers(t), out(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectAccepted(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter,
                          triggers);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet also reports points that are near but still apart; only touching or penetrating ones
    // count as overlap.
    if (cp.getDistance() > 0.0f) return 0.0f;
    // The probe can arrive as either of the two objects, and the child index has to be taken from
    // the same side as the other object.
    const bool selfFirst = w0->getCollisionObject() == self;
    const Proxy* p = ProxyOf(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject());
    ShapeRec* s = p ? p->Child(selfFirst ? i1 : i0) : nullptr;
    // Contacts come one point at a time, so a shape touching at four points would otherwise be
    // listed four times.
    if (ShapeAccepted(s, filter, triggers) && std::find(out.begin(), out.end(), s) == out.end())
      out.push_back(s);
    return 0.0f;
  }

  const btCollisionObject* self;
  QueryFilter filter;
  bool triggers;
  std::vector<ShapeRec*>& out;
};

}  // namespace

// Clips the path against the padded bounds one axis at a time and returns how far along `dir` it
// need go, or -1 if it never enters them. `dir` must have unit length for the result to be a
// distance. With bounds of -10 to 10 on x and radius 0, padding gives -11 to 11: an endless ray
// from x = -50 along +x enters at 39 and leaves at 61, so 61 is returned. A limit of 5 would give
// -1.
float PhysicsWorld::Impl::ClipToWorld(const btVector3& from, const btVector3& dir, float maxDistance,
                                      float radius) const {
  // Everything lies in the broadphase bounds, so no query needs to reach past them; this also
  // turns an unlimited distance into a finite one without losing hit precision.
  btVector3 lo, hi;
  broadphase->getBroadphaseAabb(lo, hi);
  const btVector3 pad(radius + 1.0f, radius + 1.0f, radius + 1.0f);
  lo -= pad;
  hi += pad;
  float t0 = 0.0f;
  float t1 = std::isfinite(maxDistance) ? maxDistance : std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would blow up, and the path is either between them
    // all the way or never.
    if (std::abs(dir[i]) < 1e-12f) {
      if (from[i] < lo[i] || from[i] > hi[i]) return -1.0f;
      continue;
    }
    float a = (lo[i] - from[i]) / dir[i];
    float b = (hi[i] - from[i]) / dir[i];
    // A negative direction meets the upper face first.
    if (a > b) std::swap(a, b);
    // t0 starts at 0, so bounds lying wholly behind the start end up as a miss.
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return -1.0f;
  }
  return t1;
}

// Tests with a temporary object that is never added to the world. Shapes already in `out` are not
// added again, and the whole list is sorted.
void PhysicsWorld::Impl::OverlapShapes(const btCollisionShape& shape, const btTransform& at,
                                       const QueryFilter& filter,
                                       std::vector<ShapeRec*>& out) const {
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
  probe.setWorldTransform(at);
  OverlapCollector cb(&probe, filter, HitTriggers(filter), out);
  world->contactTest(&probe, cb);
  // Sweep hands this list to SweepCollector, whose binary search needs this order.
  std::sort(out.begin(), out.end(), [](const ShapeRec* a, const ShapeRec* b) { return a->serial < b->serial; });
}

// Reports shapes overlapping at the start apart from those met on the way. With `all` they are
// listed first, at distance 0 with a zero point and a normal opposing the motion; without it they
// are ignored, so a cast starting inside a shape reports the next one. `dir` must be a unit
// vector.
bool PhysicsWorld::Impl::Sweep(const btConvexShape& shape, const btTransform& from,
                               const btVector3& dir, float maxDistance, const QueryFilter& filter,
                               QueryHit* hit, std::vector<QueryHit>* all) const {
  std::vector<ShapeRec*> overlapping;
  OverlapShapes(shape, from, filter, overlapping);
  if (all) {
    for (const ShapeRec* s : overlapping)
      all->push_back({s->id, s->body->id, Vector3(), FromBt(-dir), 0.0f});
  }
  btVector3 center;
  btScalar radius;
  shape.getBoundingSphere(center, radius);
  // A distance that is zero, negative or NaN gives -1: no sweep is run, but the starting overlaps
  // still count.
  const float length = maxDistance > 0.0f ? ClipToWorld(from.getOrigin(), dir, maxDistance, radius) : -1.0f;
  bool found = false;
  btTransform to = from;
  if (length > 0.0f) {
    to.setOrigin(from.getOrigin() + dir * length);
    // Kept separate so that the sorting does not mix swept hits with the overlaps already in
    // `all`.
    std::vector<QueryHit> swept;
    SweepCollector cb(filter, HitTriggers(filter), length, overlapping, all ? &swept : nullptr);
    ConvexSweep(shape, from, to, cb);  // no allowed penetration: exact fractions
    if (all) {
      std::sort(swept.begin(), swept.end(), NearerFirst{*this});
      all->insert(all->end(), swept.begin(), swept.end());
      found = !all->empty();
    } else if (cb.hasHit()) {
      found = true;
      if (hit) *hit = cb.best;
      // Only matters for the drawing below, which then shows the shape where it stopped.
      to.setOrigin(from.getOrigin() + dir * cb.best.distance);
    }
  }
  // Set again here because the block above is skipped when there is no length to sweep, though
  // overlaps may have been found.
  if (all) found = !all->empty();
  if (drawCasts && lineSink) {
    const btVector3 color = found ? btVector3(1, 0.2f, 0.2f) : btVector3(0.2f, 1, 0.2f);
    world->debugDrawObject(from, &shape, color);
    if (length > 0.0f) {
      world->debugDrawObject(to, &shape, color);
      DrawLine(from.getOrigin(), to.getOrigin(), color);
    }
  }
  return found;
}

// ---------------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                           const QueryFilter& filter, QueryHit* hit) const {
  Impl& w = *impl_;
  // Bodies and joints changed since the last rebuild must be brought up to date in Bullet first,
  // or the ray would meet their old state. This happens even though the query is const.
  w.Flush();
  const btVector3 dir = ToBt(direction.normalized());
  // Written as a negated comparison so that a NaN distance is refused too. On each path that
  // returns false, `hit` is left as it was.
  if (dir.length2() == 0.0f || !(maxDistance > 0.0f)) return false;
  const btVector3 from = ToBt(origin);
  const float length = w.ClipToWorld(from, dir, maxDistance, 0.0f);
  if (length <= 0.0f) return false;
  const btVector3 to = from + dir * length;
  RayCollector cb(filter, w.HitTriggers(filter), from, to, length, nullptr);
  w.world->rayTest(from, to, cb);
  if (w.drawCasts && w.lineSink) {
    w.DrawLine(from, cb.hasHit() ? ToBt(cb.best.point) : to,
               cb.hasHit() ? btVector3(1, 0.2f, 0.2f) : btVector3(0.2f, 1, 0.2f));
  }
  if (!cb.hasHit()) return false;
  if (hit) *hit = cb.best;
  return true;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                              const QueryFilter& filter, std::vector<QueryHit>& hits) const {
  Impl& w = *impl_;
  w.Flush();
  // Cleared before the early returns, so a refused query does not leave the previous results
  // behind.
  hits.clear();
  const btVector3 dir = ToBt(direction.normalized());
  if (dir.length2() == 0.0f || !(maxDistance > 0.0f)) return;
  const btVector3 from = ToBt(origin);
  const float length = w.ClipToWorld(from, dir, maxDistance, 0.0f);
  if (length <= 0.0f) return;
  const btVector3 to = from + dir * length;
  RayCollector cb(filter, w.HitTriggers(filter), from, to, length, &hits);
  w.world->rayTest(from, to, cb);
  // Hits arrive in the order Bullet visits the objects, not by distance.
  std::sort(hits.begin(), hits.end(), NearerFirst{w});
  if (w.drawCasts && w.lineSink) w.DrawLine(from, to, btVector3(1, 1, 0.2f));
}

// A zero or negative radius is raised to 1e-4. The distance is not checked here, since Sweep deals
// with a useless one.
bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              const QueryFilter& filter, QueryHit* hit) const {
  impl_->Flush();
  const btVector3 dir = ToBt(direction.normalized());
  if (dir.length2() == 0.0f) return false;
  btSphereShape sphere(std::max(radius, 1e-4f));
  return impl_->Sweep(sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)), dir,
                      maxDistance, filter, hit, nullptr);
}

bool PhysicsWorld::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction,
                           Quaternion orientation, float maxDistance, const QueryFilter& filter,
                           QueryHit* hit) const {
  impl_->Flush();
  const btVector3 dir = ToBt(direction.normalized());
  if (dir.length2() == 0.0f) return false;
  // Negative half extents are taken by size and flat ones thickened: (-0.5, 0, 2) becomes (0.5,
  // 0.0001, 2).
  const btVector3 he(std::max(std::abs(halfExtents.x), 1e-4f), std::max(std::abs(halfExtents.y), 1e-4f),
                     std::max(std::abs(halfExtents.z), 1e-4f));
  btBoxShape box(he);
  // Bodies keep Bullet's rounded box edges; a query box stays sharp to its corners.
  box.setMargin(std::min(0.005f, 0.5f * he[he.minAxis()]));
  return impl_->Sweep(box,
                      btTransform(ToBt(orientation.normalized()), ToBt(center)), dir, maxDistance,
                      filter, hit, nullptr);
}

// Unlike RaycastAll, this can return hits for a distance of zero, namely the shapes the sphere
// overlaps at its origin.
void PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                 const QueryFilter& filter, std::vector<QueryHit>& hits) const {
  impl_->Flush();
  hits.clear();
  const btVector3 dir = ToBt(direction.normalized());
  if (dir.length2() == 0.0f) return;
  btSphereShape sphere(std::max(radius, 1e-4f));
  impl_->Sweep(sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)), dir, maxDistance,
               filter, nullptr, &hits);
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                                 std::vector<ShapeId>& out) const {
  impl_->Flush();
  out.clear();
  btSphereShape sphere(std::max(radius, 1e-4f));
  std::vector<ShapeRec*> found;
  impl_->OverlapShapes(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), filter, found);
  // Ids keep the order of creation left by OverlapShapes, not the order of distance from the
  // centre.
  for (const ShapeRec* s : found) out.push_back(s->id);
  if (impl_->drawCasts && impl_->lineSink)
    impl_->world->debugDrawObject(btTransform(btQuaternion::getIdentity(), ToBt(center)), &sphere,
                                  btVector3(1, 1, 0.2f));
}

}  // namespace hw::phys
