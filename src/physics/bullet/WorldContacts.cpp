// Contact and trigger pairs: a walk over Bullet's manifolds after every substep, turned into
// enter / stay / exit per fixed step.
#include <algorithm>

#include "physics/bullet/WorldImpl.h"

namespace hw::phys {

namespace {

// A pair starts touching within a millimetre (resting contacts sit at exactly zero); once
// touching it stays so until its points drift this far apart, so resting contacts do not
// flicker between enter and exit.
constexpr float kTouchSlop = 0.001f;
constexpr float kStaySlop = 0.01f;

// A trigger pair needs one side that is not static, a collision pair one that is dynamic. So a
// kinematic body inside a static trigger is reported, while the same body pressed against a static
// wall is not.
bool PairAllowed(PairKind kind, BodyType a, BodyType b) {
  if (kind == PairKind::Trigger) return a != BodyType::Static || b != BodyType::Static;
  return a == BodyType::Dynamic || b == BodyType::Dynamic;
}

// Reads the stored preStepVelocity, since after a substep the rigid body's own velocity already
// includes the solver's response to the contact.
Vector3 VelocityOf(const BodyRec& b) {
  return b.desc.type == BodyType::Static ? Vector3() : FromBt(b.preStepVelocity);
}

}  // namespace

// Appends to observed without clearing it, so the substeps of one fixed step pile up until
// FinishContacts consumes them.
void PhysicsWorld::Impl::GatherContacts(int substep) {
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const Proxy* p0 = ProxyOf(m->getBody0());
    const Proxy* p1 = ProxyOf(m->getBody1());
    if (!p0 || !p1 || p0->body == p1->body) continue;
    // A first, coarse kind for the two collision objects, enough to drop whole manifolds early;
    // the kind that is recorded comes from the two child shapes of each point.
    const PairKind kind = (p0->trigger || p1->trigger) ? PairKind::Trigger : PairKind::Collision;
    if (!PairAllowed(kind, p0->body->desc.type, p1->body->desc.type)) continue;
    // Bullet already keeps jointed bodies from touching; their triggers stay quiet too.
    if (kind == PairKind::Trigger && Linked(p0->body, p1->body)) continue;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& cp = m->getContactPoint(k);
      // Points between the two slops must be kept here: whether they count depends on the pair
      // having touched in the previous step, which FinishContacts decides.
      if (cp.getDistance() >= kStaySlop) continue;
      const ShapeRec* s0 = p0->Child(cp.m_index0);
      const ShapeRec* s1 = p1->Child(cp.m_index1);
      if (!s0 || !s1) continue;
      const PairKind shapeKind =
          (s0->desc.trigger || s1->desc.trigger) ? PairKind::Trigger : PairKind::Collision;
      if (!((layerMasks[std::clamp(s0->desc.layer, 0, 31)] >> std::clamp(s1->desc.layer, 0, 31)) & 1u))
        continue;  // a child on a layer its partner's layer ignores
      // Ordering by serial gives a pair the same key whichever way round Bullet lists the bodies.
      // The normal and relative velocity below follow that order.
      const bool flip = s0->serial > s1->serial;
      const ShapeRec* lo = flip ? s1 : s0;
      const ShapeRec* hi = flip ? s0 : s1;
      PairObservation o;
      o.key = {lo->serial, hi->serial};
      o.kind = shapeKind;
      o.shapeLo = lo->id;
      o.shapeHi = hi->id;
      o.bodyLo = lo->body->id;
      o.bodyHi = hi->body->id;
      o.substep = substep;
      o.seq = static_cast<std::uint32_t>(observed.size());
      o.point.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 towards body 0.
      o.point.normal = FromBt(flip ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB);
      o.point.separation = cp.getDistance();
      // Velocity of hi as seen from lo. The normal runs from hi towards lo, so an approach has a
      // positive dot product with it: hi falling at 3 m/s onto a resting lo gives +3.
      o.relativeVelocity = VelocityOf(*hi->body) - VelocityOf(*lo->body);
      observed.push_back(o);
    }
  }
}

// Groups the observations by key, then merges them with touching, the pairs left from the previous
// step. Both lists must be sorted by key for the merge to work.
void PhysicsWorld::Impl::FinishContacts() {
  events.clear();
  eventPoints.clear();
  // Gathered substep after substep, so gathering order within a pair is substep order; sorting
  // on it in place keeps the step free of allocations.
  std::sort(observed.begin(), observed.end(), [](const PairObservation& a, const PairObservation& b) {
    return a.key < b.key || (a.key == b.key && a.seq < b.seq);
  });

  using Current = CurrentPair;
  std::vector<Current>& now = current;
  now.clear();
  std::size_t prevIndex = 0;
  // Each pass consumes one run of equal keys, [i, end), which is why the loop header has no
  // increment.
  for (std::size_t i = 0; i < observed.size();) {
    std::size_t end = i;
    float minSeparation = observed[i].point.separation;
    while (end < observed.size() && observed[end].key == observed[i].key) {
      minSeparation = std::min(minSeparation, observed[end].point.separation);
      ++end;
    }
    while (prevIndex < touching.size() && touching[prevIndex].key < observed[i].key) ++prevIndex;
    const bool wasTouching = prevIndex < touching.size() && touching[prevIndex].key == observed[i].key;
    // With a smallest separation of 0.004 a known pair stays, but a new one is not yet reported.
    if (minSeparation < kTouchSlop || wasTouching) {
      const PairObservation& first = observed[i];
      const PairObservation& last = observed[end - 1];
      Current c;
      // The kind comes from the latest observation, but the relative velocity from the earliest,
      // nearest to the moment of impact.
      c.pair = {first.key, last.kind, first.shapeLo, first.shapeHi, first.bodyLo, first.bodyHi};
      c.relativeVelocity = first.relativeVelocity;
      // Narrows the run to the last substep that saw the pair: observations from substeps 0, 0, 1,
      // 1 leave the final two, so points are not repeated per substep.
      c.firstObs = end;
      while (c.firstObs > i && observed[c.firstObs - 1].substep == last.substep) --c.firstObs;
      c.obsCount = end - c.firstObs;
      now.push_back(c);
    }
    i = end;
  }

  // Exits pass no current pair and so carry no points; triggers get a relative velocity but no
  // points either.
  auto emit = [&](const TrackedPair& p, PairPhase phase, const Current* c) {
    PairEvent e;
    e.kind = p.kind;
    e.phase = phase;
    e.shapeA = p.shapeLo;
    e.shapeB = p.shapeHi;
    e.bodyA = p.bodyLo;
    e.bodyB = p.bodyHi;
    e.firstPoint = static_cast<std::uint32_t>(eventPoints.size());
    if (c) {
      e.relativeVelocity = c->relativeVelocity;
      if (p.kind == PairKind::Collision)
        for (std::size_t k = 0; k < c->obsCount; ++k)
          eventPoints.push_back(observed[c->firstObs + k].point);
    }
    e.pointCount = static_cast<std::uint32_t>(eventPoints.size()) - e.firstPoint;
    events.push_back(e);
  };

  std::vector<TrackedPair>& next = touchingNext;
  next.clear();
  std::size_t a = 0, b = 0;
  // Previous keys {1, 2} against current keys {2, 3} give Exit for 1, Stay for 2 and Enter for 3.
  while (a < touching.size() || b < now.size()) {
    if (b == now.size() || (a < touching.size() && touching[a].key < now[b].pair.key)) {
      emit(touching[a++], PairPhase::Exit, nullptr);
    } else if (a == touching.size() || now[b].pair.key < touching[a].key) {
      emit(now[b].pair, PairPhase::Enter, &now[b]);
      next.push_back(now[b++].pair);
    } else {
      if (touching[a].kind == now[b].pair.kind) {
        emit(now[b].pair, PairPhase::Stay, &now[b]);
      } else {
        // A pair that turned from collision to trigger, or back, ends under its old kind and
        // begins under the new one.
        emit(touching[a], PairPhase::Exit, nullptr);
        emit(now[b].pair, PairPhase::Enter, &now[b]);
      }
      next.push_back(now[b].pair);
      ++a;
      ++b;
    }
  }
  // next was filled in key order, so touching is sorted for the next step. observed is cleared
  // last because emit copies points out of it.
  touching.swap(next);
  observed.clear();
}

// Drops the pairs silently, with no Exit event. remove_if preserves order, so touching stays
// sorted.
void PhysicsWorld::Impl::ForgetPairsOf(ShapeId shape) {
  touching.erase(std::remove_if(touching.begin(), touching.end(),
                                [shape](const TrackedPair& p) {
                                  return p.shapeLo == shape || p.shapeHi == shape;
                                }),
                 touching.end());
  observed.erase(std::remove_if(observed.begin(), observed.end(),
                                [shape](const PairObservation& o) {
                                  return o.shapeLo == shape || o.shapeHi == shape;
                                }),
                 observed.end());
}

void PhysicsWorld::Impl::ForgetPairsOfBody(const BodyRec& b) {
  for (const ShapeRec* s : b.shapes) ForgetPairsOf(s->id);
}

}  // namespace hw::phys
