/*
 * Simulates ropes as point particles joined by distance links, moving positions first and deriving
 * velocities from the distance covered. Particles may be free, pinned, or stand for a dynamic body
 * of the PhysicsWorld, which is read at the start of Step and given a new pose and velocity at the
 * end. An inverse mass of zero marks whatever the solve must not move. Step has to run before the
 * world's own step, because both the returned bodies and the kinematic proxies reach their solved
 * places during it.
 */
#include "physics/bullet/RopeChainXpbd.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "physics/bullet/PhysicsWorld.h"

namespace hw::phys {

namespace {

// Each lower bound must not exceed its upper one, as std::clamp requires.
Vector3 ClampPerAxis(Vector3 v, Vector3 lo, Vector3 hi) {
  return {std::clamp(v.x, lo.x, hi.x), std::clamp(v.y, lo.y, hi.y), std::clamp(v.z, lo.z, hi.z)};
}

}  // namespace

RopeChainXpbd::RopeChainXpbd(PhysicsWorld& world, const RopeChainSettings& settings)
    : world_(world), settings_(settings) {
  // Step divides by the substep count, and without an iteration the links would have no effect.
  settings_.substeps = std::max(settings_.substeps, 1);
  settings_.iterations = std::max(settings_.iterations, 1);
}

// The chain owns its proxies but not the bodies added with AddBody. The world must still exist
// here; a proxy it has already destroyed is skipped.
RopeChainXpbd::~RopeChainXpbd() {
  for (const Particle& p : particles_)
    if (p.proxy && world_.IsBody(p.proxy)) world_.DestroyBody(p.proxy);
}

// A mass of zero or less makes a fixed particle. The optional proxy is a kinematic sphere that
// represents the particle in the world; being kinematic, it isn't pushed back by what it hits. The
// returned index is what links and the other calls use.
int RopeChainXpbd::AddParticle(Vector3 at, float mass, bool withProxy) {
  Particle p;
  p.x = p.previous = at;
  p.mass = std::max(mass, 0.0f);
  p.inverseMass = mass > 0.0f ? 1.0f / mass : 0.0f;
  if (withProxy) {
    BodyDesc d;
    d.type = BodyType::Kinematic;
    d.pose.position = at;
    p.proxy = world_.CreateBody(d);
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.radius = settings_.radius;
    s.layer = settings_.layer;
    world_.AddShape(p.proxy, s);
  }
  particles_.push_back(p);
  return static_cast<int>(particles_.size()) - 1;
}

// The particle stands for the body's centre of mass, so links pull there and never turn the body.
// Other body types are refused, since HandBack depends on the world integrating the velocity it
// sets.
int RopeChainXpbd::AddBody(BodyId body) {
  if (!world_.IsBody(body) || world_.GetType(body) != BodyType::Dynamic)
    throw std::invalid_argument("rope chain: only a dynamic body can hang from it");
  Particle p;
  p.body = body;
  p.x = p.previous = world_.WorldCenterOfMass(body);
  p.v = world_.GetVelocity(body);
  p.mass = world_.GetDesc(body).mass;
  p.inverseMass = 1.0f / std::max(p.mass, 1e-6f);
  particles_.push_back(p);
  return static_cast<int>(particles_.size()) - 1;
}

int RopeChainXpbd::AddLink(int a, int b, float restLength) {
  // A negative length means the present distance; zero is kept as a real rest length.
  const float rest = restLength >= 0.0f ? restLength : Vector3::Distance(Position(a), Position(b));
  links_.push_back({a, b, rest, true});
  return static_cast<int>(links_.size()) - 1;
}

// A cut link keeps its slot, so the indices of the others stay valid.
void RopeChainXpbd::Cut(int link) { links_.at(static_cast<std::size_t>(link)).alive = false; }
bool RopeChainXpbd::IsLinked(int link) const { return links_.at(static_cast<std::size_t>(link)).alive; }

void RopeChainXpbd::SetPinned(int particle, bool pinned) {
  Particle& p = particles_.at(static_cast<std::size_t>(particle));
  if (p.body) return;  // the world's bodies have their own kinematic switch
  // The mass is kept while pinned, so unpinning restores the old inverse mass; a particle made
  // without mass stays fixed either way.
  p.inverseMass = pinned || p.mass <= 0.0f ? 0.0f : 1.0f / p.mass;
  if (pinned) p.v = Vector3::zero;
}

bool RopeChainXpbd::IsPinned(int particle) const {
  return particles_.at(static_cast<std::size_t>(particle)).inverseMass == 0.0f;
}

void RopeChainXpbd::AddObstacle(const RopeObstacle& box) {
  Vector3 reach(settings_.radius, settings_.radius, settings_.radius);
  for (int i = 0; i < 3; ++i) {
    Vector3 axis;
    axis[i] = box.halfExtents[i];
    const Vector3 turned = box.pose.rotation * axis;
    reach += Vector3(std::abs(turned.x), std::abs(turned.y), std::abs(turned.z));
  }
  obstacles_.push_back({box, Quaternion::Inverse(box.pose.rotation), reach});
}

Vector3 RopeChainXpbd::Position(int particle) const {
  const Particle& p = particles_.at(static_cast<std::size_t>(particle));
  return p.body ? world_.WorldCenterOfMass(p.body) : p.x;
}

Vector3 RopeChainXpbd::Velocity(int particle) const {
  const Particle& p = particles_.at(static_cast<std::size_t>(particle));
  return p.body ? world_.GetVelocity(p.body) : p.v;
}

// Ignored for pinned particles, which have to stay at rest.
void RopeChainXpbd::SetVelocity(int particle, Vector3 v) {
  Particle& p = particles_.at(static_cast<std::size_t>(particle));
  if (p.body)
    world_.SetVelocity(p.body, v);
  else if (p.inverseMass > 0.0f)
    p.v = v;
}

bool RopeChainXpbd::Touched(int particle) const { return particles_.at(static_cast<std::size_t>(particle)).touched; }
BodyId RopeChainXpbd::Proxy(int particle) const { return particles_.at(static_cast<std::size_t>(particle)).proxy; }

// Relative to the rest length: 1.1 over a rest of 1 gives 0.1, and a slack link is negative. A
// zero rest length reports 0 instead of dividing by it.
float RopeChainXpbd::Stretch(int link) const {
  const Link& l = links_.at(static_cast<std::size_t>(link));
  return l.rest > 0.0f ? Vector3::Distance(Position(l.a), Position(l.b)) / l.rest - 1.0f : 0.0f;
}

void RopeChainXpbd::Step(float dt) {
  if (dt <= 0.0f) return;
  // A world body enters the solve where the world has it; one no link holds stays out of it.
  tied_.assign(particles_.size(), 0);
  // Rebuilt on every call, so a body whose last link was cut drops out and keeps the motion the
  // world gives it.
  for (const Link& l : links_)
    if (l.alive) tied_[static_cast<std::size_t>(l.a)] = tied_[static_cast<std::size_t>(l.b)] = 1;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    if (!p.body) continue;
    if (!tied_[i] || !world_.IsBody(p.body)) {
      p.inverseMass = 0.0f;
      continue;
    }
    // Read again each step, because contacts, forces or a changed mass may have altered the body
    // since the last one.
    p.x = world_.WorldCenterOfMass(p.body);
    p.v = world_.GetVelocity(p.body);
    p.mass = world_.GetDesc(p.body).mass;
    p.inverseMass = 1.0f / std::max(p.mass, 1e-6f);
  }

  const Vector3 g = world_.Settings().gravity;
  const int n = settings_.substeps;
  const float h = dt / static_cast<float>(n);
  // Compliance scaled by the substep; at zero the links are rigid.
  const float alpha = settings_.compliance / (h * h);
  // Applied once per substep, the factors multiply to 1 / (1 + drag * dt) over the step, whatever
  // the substep count.
  const float damp = std::pow(1.0f + dt * std::max(settings_.drag, 0.0f), -1.0f / static_cast<float>(n));
  // Reset once per step, so a touch in any substep is still reported at the end.
  for (Particle& p : particles_) p.touched = false;
  const int m = static_cast<int>(links_.size());
  for (int s = 0; s < n; ++s) {
    for (Particle& p : particles_) {
      if (p.inverseMass == 0.0f) continue;
      const bool pulled = !p.body || world_.GetDesc(p.body).useGravity;
      p.v = pulled ? p.v + g * h : p.v;
      if (!p.body) p.v *= damp;  // a body's own drag stays with the world
      // The starting point is saved after gravity but before the move; both friction and the final
      // velocity are measured from it.
      p.previous = p.x;
      p.x += p.v * h;
    }
    // Alternate the sweep so neither end of a chain always goes last.
    for (int it = 0; it < settings_.iterations; ++it) {
      const bool backwards = ((s + it) & 1) != 0;
      for (int k = 0; k < m; ++k) {
        const Link& l = links_[static_cast<std::size_t>(backwards ? m - 1 - k : k)];
        if (!l.alive) continue;
        Particle& a = particles_[static_cast<std::size_t>(l.a)];
        Particle& b = particles_[static_cast<std::size_t>(l.b)];
        const float w = a.inverseMass + b.inverseMass;
        // Two immovable ends leave nothing to correct, and with zero compliance the division below
        // would fail.
        if (w == 0.0f) continue;
        Vector3 d = b.x - a.x;
        const float len = d.magnitude();
        // Coincident ends give no direction to push in.
        if (len < 1e-9f) continue;
        d /= len;
        // The error is shared by inverse mass. For a link 0.1 too long between masses 1 and 9 with
        // no compliance, w is 1.111 and lambda 0.09: the light end moves 0.09, the heavy one 0.01.
        // A link that is too short pushes its ends apart.
        const float lambda = (len - l.rest) / (w + alpha);
        a.x += d * (a.inverseMass * lambda);
        b.x -= d * (b.inverseMass * lambda);
      }
    }
    // Obstacles come after the links so they have the last word on position. Bodies are left out,
    // as the world handles their contacts.
    for (Particle& p : particles_)
      if (p.inverseMass != 0.0f && !p.body) Collide(p);
    const float inv = 1.0f / h;
    // Taking velocity from the corrected move lets links and obstacles change speed without
    // separate impulses.
    for (Particle& p : particles_)
      if (p.inverseMass != 0.0f) p.v = (p.x - p.previous) * inv;
  }

  for (Particle& p : particles_) {
    if (p.body) {
      if (p.inverseMass != 0.0f) HandBack(p, dt);
      continue;
    }
    if (p.inverseMass != 0.0f) p.v = ClampPerAxis(p.v, settings_.minVelocity, settings_.maxVelocity);
    // Pinned particles are sent too, which holds their proxies in place.
    if (p.proxy) world_.MoveKinematic(p.proxy, {p.x, Quaternion::identity});
  }
}

// Pushed out of a box along its shallowest axis; the sideways move of the substep is damped.
void RopeChainXpbd::Collide(Particle& p) const {
  const float r = settings_.radius;
  for (const Obstacle& o : obstacles_) {
    const Vector3 off = p.x - o.box.pose.position;
    if (std::abs(off.x) > o.reach.x || std::abs(off.y) > o.reach.y || std::abs(off.z) > o.reach.z) continue;
    const RopeObstacle& box = o.box;
    const Quaternion& toLocal = o.toLocal;
    Vector3 local = toLocal * (p.x - box.pose.position);
    const Vector3 before = toLocal * (p.previous - box.pose.position);
    int axis = -1;
    float depth = 0.0f;
    for (int i = 0; i < 3; ++i) {
      // Positive on all three axes means overlap; one axis without it ends the test. With half
      // extent 1, radius 0.1 and local 0.95 the depth is 0.15, and the push below puts the centre
      // at 1.1, just touching.
      const float pen = box.halfExtents[i] + r - std::abs(local[i]);
      if (pen <= 0.0f) {
        axis = -1;
        break;
      }
      if (axis < 0 || pen < depth) {
        axis = i;
        depth = pen;
      }
    }
    if (axis < 0) continue;
    for (int i = 0; i < 3; ++i) {
      if (i == axis)
        local[i] += local[i] < 0.0f ? -depth : depth;
      else
        local[i] = before[i] + (1.0f - settings_.friction) * (local[i] - before[i]);
    }
    p.x = box.pose.position + box.pose.rotation * local;
    p.touched = true;
  }
}

// The world's step of dt from the pose handed back (its substeps, gravity, no drag) ends at the
// solved pose and speed unless a contact stands in the way.
void RopeChainXpbd::HandBack(const Particle& p, float dt) const {
  // The world adds gravity before each of its s substeps, which moves a body by v0 * dt + g * dt²
  // * (s + 1) / (2s). Subtracting that gives the start that ends at p.x: the gravity part is g *
  // dt² for one substep and 0.75 of it for two.
  const int s = std::max(world_.Settings().substeps, 1);
  const Vector3 g = world_.GetDesc(p.body).useGravity ? world_.Settings().gravity : Vector3::zero;
  const Vector3 v0 = p.v - g * dt;
  const Vector3 x0 = p.x - v0 * dt - g * (dt * dt * static_cast<float>(s + 1) / (2.0f * static_cast<float>(s)));
  // The pose is shifted by the offset between centres of mass, since its origin may lie elsewhere;
  // the rotation is untouched.
  Pose pose = world_.GetPose(p.body);
  pose.position += x0 - world_.WorldCenterOfMass(p.body);
  world_.SetPose(p.body, pose);
  world_.SetVelocity(p.body, v0);
}

}  // namespace hw::phys
