/*
 * Answers scene queries by passing them to the physics world and translating its shape ids back
 * into colliders. A query first gets the current PhysicsSystem through Ready(), then builds a
 * filter from the layer mask and trigger choice, runs in the world, and has its results converted
 * by ToHit() or ToHits(). Without a system, queries report no hit or an empty list. The layer and
 * settings calls go to the current system directly, without preparing it for a query.
 */
#include "physics/Physics.h"

#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"
#include "engine/runtime/Runner.h"

using hw::phys::QueryFilter;
using hw::phys::QueryHit;
using hw::phys::TriggerQuery;

namespace {

// Prepares the system before handing it out, so queries should get it here and not from
// PhysicsSystem::Current(). May return null, which callers must check.
PhysicsSystem* Ready() {
  PhysicsSystem* s = PhysicsSystem::Current();
  if (s) s->PrepareForQuery();
  return s;
}

QueryFilter Filter(int layerMask, QueryTriggerInteraction q) {
  QueryFilter f;
  // The cast keeps the bit pattern: AllLayers, which is -1 as an int, becomes 0xFFFFFFFF, and
  // DefaultRaycastLayers becomes 0xFFFFFFFB, with only bit 2 clear.
  f.layerMask = static_cast<std::uint32_t>(layerMask);
  // The global flag is read at query time, so changing it affects the next UseGlobal query; Ignore
  // and Collide override it.
  const bool hit = q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers
                                                           : q == QueryTriggerInteraction::Collide;
  f.triggers = hit ? TriggerQuery::Collide : TriggerQuery::Ignore;
  return f;
}

bool ToHit(const PhysicsSystem& s, const QueryHit& h, RaycastHit& out) {
  Collider* c = s.ColliderOf(h.shape);
  // A shape id with no collider counts as no hit, and `out` is left untouched.
  if (!c) return false;
  out.collider = c;
  out.rigidbody = c->attachedRigidbody();
  // For a collider on a child of a body, this gives the body's transform; the collider's own is
  // still reachable through out.collider.
  out.transform = out.rigidbody ? out.rigidbody->transform() : c->transform();
  out.point = h.point;
  out.normal = h.normal;
  out.distance = h.distance;
  return true;
}

std::vector<RaycastHit> ToHits(const PhysicsSystem& s, const std::vector<QueryHit>& hits) {
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (const QueryHit& h : hits) {
    RaycastHit r;
    // Hits without a collider are dropped, so the result can be shorter than the input; the order
    // of the rest is kept.
    if (ToHit(s, h, r)) out.push_back(r);
  }
  return out;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
  RaycastHit ignored;
  // Passing a RaycastHit selects the overload that does the work, so both give the same answer.
  return Raycast(origin, direction, ignored, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                      float maxDistance, int layerMask, QueryTriggerInteraction q) {
  PhysicsSystem* s = Ready();
  QueryHit h;
  // The null test must come first, since world() is called on the system. On a miss hitInfo keeps
  // its old contents, so read it only after a true result.
  if (!s || !s->world().Raycast(origin, direction, maxDistance, Filter(layerMask, q), &h)) return false;
  return ToHit(*s, h, hitInfo);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  PhysicsSystem* s = Ready();
  if (!s) return {};
  std::vector<QueryHit> hits;
  s->world().RaycastAll(origin, direction, maxDistance, Filter(layerMask, q), hits);
  return ToHits(*s, hits);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hitInfo, const Quaternion& orientation, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
  PhysicsSystem* s = Ready();
  QueryHit h;
  if (!s || !s->world().BoxCast(center, halfExtents, direction, orientation, maxDistance,
                                Filter(layerMask, q), &h))
    return false;
  return ToHit(*s, h, hitInfo);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  RaycastHit ignored;
  // The extra RaycastHit argument picks the other overload; without it this call would recurse
  // into itself.
  return BoxCast(center, halfExtents, direction, ignored, orientation, maxDistance, layerMask, q);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hitInfo, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
  PhysicsSystem* s = Ready();
  QueryHit h;
  if (!s || !s->world().SphereCast(origin, radius, direction, maxDistance, Filter(layerMask, q), &h))
    return false;
  return ToHit(*s, h, hitInfo);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
  return SphereCast(ray.origin, radius, ray.direction, hitInfo, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius,
                                               const Vector3& direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction q) {
  PhysicsSystem* s = Ready();
  if (!s) return {};
  std::vector<QueryHit> hits;
  // The world fills `hits` in the order that callers see, as ToHits() does not sort.
  s->world().SphereCastAll(origin, radius, direction, maxDistance, Filter(layerMask, q), hits);
  return ToHits(*s, hits);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
  PhysicsSystem* s = Ready();
  if (!s) return {};
  std::vector<std::uint32_t> shapes;
  s->world().OverlapSphere(position, radius, Filter(layerMask, q), shapes);
  std::vector<Collider*> out;
  // Overlaps yield bare shape ids with no point or distance, so ids are mapped to colliders
  // directly instead of through ToHit().
  for (std::uint32_t id : shapes)
    if (Collider* c = s->ColliderOf(id)) out.push_back(c);
  return out;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // The world stores whether layers collide, the opposite of `ignore`, hence the negation. Without
  // a current system the call has no effect and is not remembered.
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->world().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsSystem* s = PhysicsSystem::Current();
  // Layers run from 0 to 31, one per bit of the mask. Layer 32 or -1 gives false, the same answer
  // as for a pair that collides.
  if (!s || layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !s->world().LayersCollide(layer1, layer2);
}

void Physics::LoadSettings() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->LoadSettings();
}

void Physics::SetDebugLineSink(LineSink sink, bool drawCasts) {
  // The sink and flag are static, so they are kept even when no system exists yet. They must be
  // set before ApplyDebugLines(), which tells a running system about the change.
  PhysicsSystem::debugLineSink = std::move(sink);
  PhysicsSystem::debugDrawCasts = drawCasts;
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->ApplyDebugLines();
}

void Physics::DrawColliders() {
  // Goes through Ready() like a query, so the system is prepared before its shapes are drawn.
  if (PhysicsSystem* s = Ready()) s->world().DebugDrawShapes();
}

namespace {
// A bad physics configuration stops start-up with its one line, like any other bad data.
const bool configRegistered = (Runner::AddConfigLoader([] { Physics::LoadSettings(); }), true);
}  // namespace
