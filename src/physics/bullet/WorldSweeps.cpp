// Convex sweeps through the broadphase. A box or sphere swept against a sphere is met in closed
// form: the swept shape's centre runs along a ray into the target grown by the swept shape
// (a rounded box, or a bigger sphere). Rope segments are spheres and the cutter casts a box
// through them a hundred times a swipe, where Bullet's general convex cast (GJK) costs
// microseconds each. Every other pair still goes through Bullet.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "physics/bullet/WorldImpl.h"

namespace hw::phys {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();

// Entry of the ray o + t d (t in [0, 1]) into a sphere at c; 0 when it starts inside.
float RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r) {
  const btVector3 m = o - c;
  const float cc = m.length2() - r * r;
  if (cc <= 0.0f) return 0.0f;
  const float a = d.length2();
  const float b = m.dot(d);
  if (b >= 0.0f || a <= 0.0f) return kNone;
  const float disc = b * b - a * cc;
  if (disc < 0.0f) return kNone;
  const float t = (-b - std::sqrt(disc)) / a;
  return t <= 1.0f ? std::max(t, 0.0f) : kNone;
}

// Entry into an axis-aligned box of half size h at the origin; 0 when it starts inside.
float RayBox(const btVector3& o, const btVector3& d, const btVector3& h) {
  float t0 = 0.0f, t1 = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return kNone;
      continue;
    }
    float a = (-h[i] - o[i]) / d[i];
    float b = (h[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return kNone;
  }
  return t0;
}

// Entry into a cylinder of radius r along axis k through the point p (other two axes), for
// |coordinate k| <= len; the caps are left to the corner spheres.
float RayCylinder(const btVector3& o, const btVector3& d, int k, const btVector3& p, float len, float r) {
  const int i = (k + 1) % 3, j = (k + 2) % 3;
  const float mx = o[i] - p[i], my = o[j] - p[j];
  const float a = d[i] * d[i] + d[j] * d[j];
  const float cc = mx * mx + my * my - r * r;
  float t;
  if (cc <= 0.0f) {
    t = 0.0f;
  } else {
    const float b = mx * d[i] + my * d[j];
    if (a <= 0.0f || b >= 0.0f) return kNone;
    const float disc = b * b - a * cc;
    if (disc < 0.0f) return kNone;
    t = (-b - std::sqrt(disc)) / a;
    if (t > 1.0f) return kNone;
  }
  const float along = o[k] + d[k] * t;
  return std::abs(along) <= len ? t : kNone;
}

// Entry into the box of half size h rounded by r (all points within r of it).
float RayRoundedBox(const btVector3& o, const btVector3& d, const btVector3& h, float r) {
  // Most candidates of the broadphase miss even the box grown by r on every axis.
  if (RayBox(o, d, h + btVector3(r, r, r)) == kNone) return kNone;
  float best = kNone;
  for (int k = 0; k < 3; ++k) {
    btVector3 grown = h;
    grown[k] += r;
    best = std::min(best, RayBox(o, d, grown));
  }
  if (best == 0.0f) return 0.0f;
  for (int corner = 0; corner < 8; ++corner) {
    const btVector3 c((corner & 1) ? h.x() : -h.x(), (corner & 2) ? h.y() : -h.y(), (corner & 4) ? h.z() : -h.z());
    best = std::min(best, RaySphere(o, d, c, r));
  }
  for (int k = 0; k < 3; ++k) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    for (int e = 0; e < 4; ++e) {
      btVector3 p(0, 0, 0);
      p[i] = (e & 1) ? h[i] : -h[i];
      p[j] = (e & 2) ? h[j] : -h[j];
      best = std::min(best, RayCylinder(o, d, k, p, h[k], r));
    }
  }
  return best;
}

// The swept shape, when it is one we meet spheres with in closed form.
struct Swept {
  bool box = false;
  btVector3 half{0, 0, 0};  // box core (inside the margin)
  float radius = 0.0f;      // box margin, or the sphere's radius
};

bool Describe(const btConvexShape& shape, Swept& out) {
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const auto& box = static_cast<const btBoxShape&>(shape);
    out.box = true;
    out.half = box.getHalfExtentsWithoutMargin();
    out.radius = box.getMargin();
    return true;
  }
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    out.radius = static_cast<const btSphereShape&>(shape).getRadius();
    return true;
  }
  return false;
}

// Sweeps `swept` from `from` to `to` (same rotation) against a sphere at c of radius r; fills
// the hit like Bullet's convex cast does (normal on the sphere, towards the swept shape).
bool SweepSphere(const Swept& swept, const btTransform& from, const btTransform& to, const btVector3& c, float r,
                 float& fraction, btVector3& normal, btVector3& point) {
  const btMatrix3x3& basis = from.getBasis();
  const btVector3 o = (from.getOrigin() - c) * basis;  // into the swept shape's frame
  const btVector3 d = (to.getOrigin() - from.getOrigin()) * basis;
  const float t = swept.box ? RayRoundedBox(o, d, swept.half, swept.radius + r)
                            : RaySphere(o, d, btVector3(0, 0, 0), swept.radius + r);
  if (t == kNone || t <= 0.0f) return false;  // sweeps ignore what they start in
  // Closest point of the swept shape's core to the sphere's centre, at the hit.
  const btVector3 centre = o + d * t;
  btVector3 nearest = centre;
  if (swept.box)
    for (int i = 0; i < 3; ++i) nearest[i] = centre[i] + std::clamp(-centre[i], -swept.half[i], swept.half[i]);
  btVector3 n = basis * nearest;
  if (n.length2() < 1e-12f) return false;
  n.normalize();
  fraction = t;
  normal = n;
  point = c + n * r;
  return true;
}

struct Candidates : btBroadphaseRayCallback {
  const btCollisionWorld::ConvexResultCallback* filter = nullptr;
  std::vector<const btCollisionObject*> objects;
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (filter->needsCollision(const_cast<btBroadphaseProxy*>(proxy))) objects.push_back(o);
    return true;
  }
};

}  // namespace

void PhysicsWorld::Impl::ConvexSweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                                     btCollisionWorld::ConvexResultCallback& cb) const {
  Swept swept;
  if (!Describe(shape, swept)) {
    world->convexSweepTest(&shape, from, to, cb, 0.0f);
    return;
  }
  // The broadphase walk Bullet's own sweep makes: a ray fattened by the shape's bounds.
  Candidates found;
  found.filter = &cb;
  btVector3 dir = to.getOrigin() - from.getOrigin();
  const float length = dir.length();
  if (length <= 0.0f) return;
  const btVector3 unit = dir / length;
  for (int i = 0; i < 3; ++i) {
    found.m_rayDirectionInverse[i] = unit[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / unit[i];
    found.m_signs[i] = found.m_rayDirectionInverse[i] < 0.0f;
  }
  found.m_lambda_max = unit.dot(dir);
  btTransform rotation(from.getRotation());
  btVector3 lo, hi;
  shape.getAabb(rotation, lo, hi);
  broadphase->rayTest(from.getOrigin(), to.getOrigin(), found, lo, hi);

  for (const btCollisionObject* o : found.objects) {
    const btCollisionShape* target = o->getCollisionShape();
    auto report = [&](float fraction, const btVector3& normal, const btVector3& point, int child) {
      if (!(fraction < cb.m_closestHitFraction)) return;
      btCollisionWorld::LocalShapeInfo info;
      info.m_shapePart = 0;
      info.m_triangleIndex = child;
      btCollisionWorld::LocalConvexResult r(o, child >= 0 ? &info : nullptr, normal, point, fraction);
      cb.addSingleResult(r, true);
    };
    float fraction;
    btVector3 normal, point;
    if (target->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      const float r = static_cast<const btSphereShape*>(target)->getRadius();
      if (SweepSphere(swept, from, to, o->getWorldTransform().getOrigin(), r, fraction, normal, point))
        report(fraction, normal, point, -1);
      continue;
    }
    bool allSpheres = target->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
    const auto* compound = allSpheres ? static_cast<const btCompoundShape*>(target) : nullptr;
    for (int i = 0; allSpheres && i < compound->getNumChildShapes(); ++i)
      allSpheres = compound->getChildShape(i)->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    if (!allSpheres) {
      btCollisionWorld::objectQuerySingle(&shape, from, to, const_cast<btCollisionObject*>(o), target,
                                          o->getWorldTransform(), cb, 0.0f);
      continue;
    }
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const auto* sphere = static_cast<const btSphereShape*>(compound->getChildShape(i));
      const btVector3 c = o->getWorldTransform() * compound->getChildTransform(i).getOrigin();
      if (SweepSphere(swept, from, to, c, sphere->getRadius(), fraction, normal, point))
        report(fraction, normal, point, i);
    }
  }
}

}  // namespace hw::phys
