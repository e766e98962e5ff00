// Rope chain models side by side on one scene: 8 ropes of 40 segments released from a slant so
// they swing, one of them carrying a body, a bar the others drag over, the same simulated window
// for every model. Per model: CPU time per 60 Hz frame (median of the repetitions), peak and mean
// stretch of the loaded rope, its body's top speed, the cost of cutting another rope in two halfway
// through, and whether rows of box casts still find every rope afterwards. Everything is built in Bullet directly.
//   rope_models_bench [repetitions] [body mass...]   (default: 5 repetitions, 1 kg and 30 kg)
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Featherstone/btMultiBody.h>
#include <BulletDynamics/Featherstone/btMultiBodyConstraintSolver.h>
#include <BulletDynamics/Featherstone/btMultiBodyDynamicsWorld.h>
#include <BulletDynamics/Featherstone/btMultiBodyLinkCollider.h>
#include <BulletDynamics/Featherstone/btMultiBodyPoint2Point.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "physics/bullet/PhysicsWorld.h"
#include "physics/bullet/RopeChainXpbd.h"

namespace {

// One frame of every model advances by this step, however many substeps it splits it into, so all
// models cover the same 240 frames x 1/60 s = 4 s.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kRopes = 8;
constexpr int kFrames = 240;    // 4 s
constexpr int kCutFrame = 120;  // rope kCutRope is cut in two here
constexpr int kCutRope = 4;
constexpr int kLoadedRope = 0;
constexpr float kTop = 7.0f;
constexpr float kRadius = 0.05f;
constexpr float kRopeLength = 4.8f;  // 40 x 0.12 m
const btVector3 kGravity(0, -9.81f, 0);
const btVector3 kBodyHalf(0.15f, 0.25f, 0.1f);
const btVector3 kBarHalf(1.8f, 0.15f, 0.3f);
const btVector3 kBarAt(0.6f, 2.35f, 0.0f);

// Collision groups. The body (the boy) touches the ground only; ropes touch ground and bar, never
// each other or the body, as in the game's layer table. Casts use their own group.
constexpr int kGround = 1, kBar = 2, kBodyGroup = 4, kRope = 8, kQuery = 16;
// Bullet tests both sides' masks, so kQuery has to stand here as well as kRope in the cast's own
// mask. Without it the box casts would pass through every rope.
constexpr int kRopeMask = kGround | kBar | kQuery;

// Segment tuning as the rope templates have it.
constexpr float kSegDrag = 0.1f, kSegAngularDrag = 0.5f, kBodyDrag = 0.1f;
// Bounds for ClampPerAxis, in m/s for linear and rad/s for angular speed. Only the y axis is
// lopsided: a segment may fall at up to 19.62 but rise at no more than 5.
const btVector3 kMaxVel(5.0f, 5.0f, 5.0f), kMinVel(-5.0f, -19.62f, -5.0f);

// CPU time of the calling thread in microseconds. Time spent waiting while other processes run is
// not counted, and neither is work done on other threads. Only differences between two calls mean
// anything.
double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// Bullet scales speed by (1 - damping)^dt in a step, while the drag wanted here divides it by (1 +
// kDt * drag) per frame; solving for damping gives this formula. Drag 0.1 becomes about 0.095.
// Because the exponent follows dt, four substeps of kDt/4 multiply up to the same loss as one
// whole frame.
float BulletDamping(float drag) {
  if (drag <= 0.0f) return 0.0f;
  return std::clamp(1.0f - std::pow(1.0f + kDt * drag, -1.0f / kDt), 0.0f, 1.0f);
}

// The hooks sit 0.6 m apart and centred on x = 0: rope 0 at -2.1, rope 7 at +2.1, all at height
// kTop.
btVector3 Hook(int rope) { return {-2.1f + 0.6f * static_cast<float>(rope), kTop, 0.0f}; }
// Each rope starts straight at its own slant (40..61 degrees), so none is at rest.
btVector3 Slant(int rope) {
  // The angle is measured from straight down towards +x. Rope 0 at 40 degrees points along about
  // (0.64, -0.77, 0), and since this is a unit vector, multiplying by a distance gives a place on
  // the rope.
  const float a = (40.0f + 3.0f * static_cast<float>(rope)) * 3.14159265f / 180.0f;
  return {std::sin(a), -std::cos(a), 0.0f};
}
// Needed by the multibody model, which states a pose as joint rotations, where the other models
// place segments by position. The angle must stay the same as in Slant or the models would start
// from different scenes.
btQuaternion SlantRotation(int rope) {
  const float a = (40.0f + 3.0f * static_cast<float>(rope)) * 3.14159265f / 180.0f;
  return btQuaternion(btVector3(0, 0, 1), a);  // turns straight down (-y) onto Slant(rope)
}

// Limits each axis by itself, so a clamped vector can change direction as well as length. Callers
// compare the result with the input and write back only when it differs.
btVector3 ClampPerAxis(const btVector3& v) {
  return {std::clamp(v.x(), kMinVel.x(), kMaxVel.x()), std::clamp(v.y(), kMinVel.y(), kMaxVel.y()),
          std::clamp(v.z(), kMinVel.z(), kMaxVel.z())};
}

// The defaults describe the fine chain: 40 x 0.12 m = 4.8 m and 40 x 0.1 kg = 4 kg. A different
// subdivision has to keep both products for its figures to be comparable.
struct Chain {
  int segments = 40;
  float spacing = 0.12f;
  float segMass = 0.1f;
};

// Owns a Bullet world with everything it points to. The world is declared last so that it is built
// after the parts it is given and destroyed before them; moving it up would leave it with dangling
// pointers during teardown.
template <class Solver, class DynamicsWorld>
struct WorldParts {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  Solver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// Ground and bar, in whichever kind of dynamics world the model needs.
struct Statics {
  // Half height 0.5 with the centre at y = -0.5 puts the top face at y = 0, the level
  // XpbdChain::Collide assumes for the ground.
  btBoxShape groundShape{btVector3(20, 0.5f, 20)};
  btBoxShape barShape{kBarHalf};
  std::unique_ptr<btRigidBody> ground, bar;

  // Mass 0 makes both bodies static. Their mask of -1 accepts every group, so whether a rope or
  // the body touches them is settled by the other side's mask: the body lists kGround only and
  // therefore passes through the bar.
  void AddTo(btDiscreteDynamicsWorld& world) {
    btRigidBody::btRigidBodyConstructionInfo g(0, nullptr, &groundShape);
    g.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
    ground = std::make_unique<btRigidBody>(g);
    world.addRigidBody(ground.get(), kGround, -1);
    btRigidBody::btRigidBodyConstructionInfo b(0, nullptr, &barShape);
    b.m_startWorldTransform.setOrigin(kBarAt);
    bar = std::make_unique<btRigidBody>(b);
    world.addRigidBody(bar.get(), kBar, -1);
  }
  // Has to run in the owning model's destructor body. The models declare this struct after their
  // world, so its bodies are freed first and the world would otherwise still hold pointers to
  // them.
  void RemoveFrom(btDiscreteDynamicsWorld& world) {
    world.removeRigidBody(ground.get());
    world.removeRigidBody(bar.get());
  }
};

// What RunOnce needs from a chain model. The constructor builds the whole scene, LoadedPath is
// read once before the first Frame and again after each one, Cut comes once between two frames,
// and RopeAt is asked after the last frame.
class Model {
 public:
  virtual ~Model() = default;
  virtual void Frame() = 0;                     // one 60 Hz frame
  virtual void Cut(int rope, int segment) = 0;  // segment `segment` (from 1) loses its upper tie
  // RunOnce cuts at half this number, so a chain with fewer segments must override it: segment 20
  // of 40 and segment 10 of 20 both lie 2.4 m along the rope.
  virtual int Segments() const { return 40; }
  // Hook, every segment of the loaded rope, the body's anchor.
  virtual void LoadedPath(std::vector<btVector3>& points) const = 0;
  // The rope a box cast of half size 0.05 m from `from` to `to` meets first, or -1.
  virtual int RopeAt(const btVector3& from, const btVector3& to) = 0;
  // Must cover the same stretch as LoadedPath, that is the segments plus the last gap to the
  // body's anchor: 41 x 0.12 = 4.92 m. Leaving out that gap would show a rope at rest as about 2.5
  // % stretched.
  virtual float RestLength() const = 0;
};

// Sweeps an unrotated box and reads the rope from the user index of the closest hit. Segments
// carry rope * 1000 + segment, so 4020 means rope 4, segment 20, and integer division recovers the
// rope as long as there are fewer than 1000 segments. The body is left out because its group is
// not in the mask.
int FirstRopeAlong(btCollisionWorld& world, const btVector3& from, const btVector3& to) {
  static const btBoxShape box(btVector3(0.05f, 0.05f, 0.05f));
  btCollisionWorld::ClosestConvexResultCallback cb(from, to);
  cb.m_collisionFilterGroup = kQuery;
  cb.m_collisionFilterMask = kRope;
  world.convexSweepTest(&box, btTransform(btQuaternion::getIdentity(), from),
                        btTransform(btQuaternion::getIdentity(), to), cb);
  return cb.hasHit() ? cb.m_hitCollisionObject->getUserIndex() / 1000 : -1;
}

// Rows of box casts along the view direction, 101 samples across the scene each, at heights the
// upper part of every rope crosses whatever its swing: how many (row, rope) meetings they find
// out of kRows x kRopes, and the CPU time of one row.
constexpr int kRows = 5;
// found counts (row, rope) pairs, so with 5 rows and 8 ropes a complete result is 40.
struct CastResult {
  int found = 0;
  double microsPerRow = 0;
};
// Casts through the model's own RopeAt, so the time includes whatever lookup that model needs to
// get from a hit to a rope number. It leaves the model's state to the caller and does no stepping
// of its own.
CastResult CastRows(Model& model) {
  CastResult out;
  const double t0 = CpuNow();
  for (int row = 0; row < kRows; ++row) {
    const float y = kTop - 0.8f - 0.2f * static_cast<float>(row);
    // A set per row, because neighbouring samples often meet the same rope and it should count
    // once in that row.
    std::set<int> ropes;
    for (int i = 0; i <= 100; ++i) {
      // Samples run from x = -6 to 5 in steps of 0.11 m. The box is 0.10 m wide, so the 0.01 m
      // left between two samples is thinner than a 0.10 m segment and no rope slips between them.
      const float x = -6.0f + 0.11f * static_cast<float>(i);
      const int rope = model.RopeAt(btVector3(x, y, -10.0f), btVector3(x, y, 10.0f));
      if (rope >= 0) ropes.insert(rope);
    }
    out.found += static_cast<int>(ropes.size());
  }
  // The time of all rows divided by their number, so one figure stands for 101 casts together with
  // the set insertions.
  out.microsPerRow = (CpuNow() - t0) / kRows;
  return out;
}

// ---------------------------------------------------------------------------------------------
// Today's chain: one rigid body per segment, a 6-DOF joint (linear locked, angular free) to the
// one above, substepped; the body hangs from the last segment by a locked joint.

class MaximalChain final : public Model {
 public:
  // Builds each rope from the hook downwards. A segment is placed before it is tied, because Tie
  // derives the joint frame from where the two bodies stand at that moment. The run names give
  // substeps x iterations, so 4x20 is four steps of 1/240 s with 20 solver iterations each.
  MaximalChain(Chain chain, float bodyMass, int substeps, int iterations)
      : chain_(chain), substeps_(substeps), segShape_(kRadius), bodyShape_(kBodyHalf) {
    world_.setGravity(kGravity);
    world_.getSolverInfo().m_numIterations = iterations;
    statics_.AddTo(world_);
    segs_.resize(kRopes);
    joints_.resize(kRopes);
    for (int r = 0; r < kRopes; ++r) {
      // Null for the first segment, which makes Tie fasten it to the world at its starting place
      // instead of to a body.
      btRigidBody* prev = nullptr;
      for (int i = 1; i <= chain_.segments; ++i) {
        btRigidBody* seg = AddBody(segShape_, chain_.segMass, Hook(r) + Slant(r) * (chain_.spacing * i),
                                   kRope, kRopeMask, kSegDrag, kSegAngularDrag);
        seg->setUserIndex(r * 1000 + i);
        // Continuous collision starts once a step moves a segment further than its radius. With
        // four substeps a sideways 5 m/s covers 0.021 m and is not swept, while a fall at 19.62
        // m/s covers 0.082 m and is.
        seg->setCcdMotionThreshold(kRadius);
        seg->setCcdSweptSphereRadius(0.8f * kRadius);
        segs_[r].push_back(seg);
        joints_[r].push_back(Tie(*seg, prev));
        prev = seg;
      }
    }
    // The body's centre goes one spacing past the last segment, at 41 x 0.12 = 4.92 m along the
    // fine rope, so the last joint is satisfied from the start.
    const btVector3 at = Hook(kLoadedRope) + Slant(kLoadedRope) * (chain_.spacing * (chain_.segments + 1));
    body_ = AddBody(bodyShape_, bodyMass, at, kBodyGroup, kGround, kBodyDrag, 0.5f);
    body_->setAngularFactor(btVector3(0, 0, 0));  // the boy's rotation is frozen
    body_->setCcdMotionThreshold(kBodyHalf.z());
    body_->setCcdSweptSphereRadius(0.8f * kBodyHalf.z());
    bodyJoint_ = Tie(*body_, segs_[kLoadedRope].back());
  }

  // Constraints leave first because they refer to the bodies, then the bodies, then ground and
  // bar. All of this happens before the members are freed, while the world is still alive.
  ~MaximalChain() override {
    for (auto& c : constraints_) world_.removeConstraint(c.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    statics_.RemoveFrom(world_);
  }

  void Frame() override {
    // What each segment's component does once a frame: clamp speeds only when a bound bites.
    for (auto& rope : segs_)
      for (btRigidBody* s : rope) {
        const btVector3 v = s->getLinearVelocity(), c = ClampPerAxis(v);
        if (c != v) s->setLinearVelocity(c);
        const btVector3 w = s->getAngularVelocity(), cw = ClampPerAxis(w);
        if (cw != w) s->setAngularVelocity(cw);
      }
    // With 0 as the maximum number of substeps Bullet takes exactly one step of the length given,
    // without its internal clock or interpolation. The splitting is therefore done by this loop,
    // and four rounds of kDt/4 make up one frame.
    for (int i = 0; i < substeps_; ++i) world_.stepSimulation(kDt / static_cast<float>(substeps_), 0);
  }

  void Cut(int rope, int segment) override {
    // Segments count from 1 and joints from 0: cutting at segment 20 takes out joint 19, the one
    // between segments 19 and 20. The joint leaves the world here, but constraints_ goes on owning
    // the object until the model is destroyed.
    btTypedConstraint* c = joints_[rope][segment - 1];
    world_.removeConstraint(c);
    // A sleeping segment is not moved by the solver, so the loose part could stay hanging in the
    // air if it were not woken.
    segs_[rope][segment - 1]->activate(true);
  }

  // The last joint's pivot is the body's centre, so the centre of mass doubles as the anchor
  // point.
  void LoadedPath(std::vector<btVector3>& points) const override {
    points.clear();
    points.push_back(Hook(kLoadedRope));
    for (const btRigidBody* s : segs_[kLoadedRope]) points.push_back(s->getCenterOfMassPosition());
    points.push_back(body_->getCenterOfMassPosition());
  }
  int RopeAt(const btVector3& from, const btVector3& to) override { return FirstRopeAlong(world_, from, to); }
  float RestLength() const override { return chain_.spacing * (chain_.segments + 1); }
  int Segments() const override { return chain_.segments; }

 private:
  // Creates a body with no rotation, puts it into the world and keeps ownership in bodies_. The
  // returned pointer stays valid while bodies_ grows, since the vector holds unique_ptrs and only
  // those move.
  btRigidBody* AddBody(btCollisionShape& shape, float mass, const btVector3& at, int group, int mask,
                       float drag, float angularDrag) {
    btVector3 inertia;
    shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, &shape, inertia);
    ci.m_startWorldTransform.setOrigin(at);
    auto body = std::make_unique<btRigidBody>(ci);
    body->setDamping(BulletDamping(drag), BulletDamping(angularDrag));
    body->setSleepingThresholds(0.05f, 0.05f);
    world_.addRigidBody(body.get(), group, mask);
    bodies_.push_back(std::move(body));
    return bodies_.back().get();
  }

  // Ball joint at a's centre, held in b's frame (the world's when b is null).
  btTypedConstraint* Tie(btRigidBody& a, btRigidBody* b) {
    const btTransform frameA = btTransform::getIdentity();
    // Where a's centre stands now, seen from b. The joint treats that offset as its target, so two
    // neighbours on a straight rope are held one spacing apart along the slant they were built
    // with.
    const btTransform frameB = b ? b->getWorldTransform().inverse() * a.getWorldTransform()
                                 : a.getWorldTransform();
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b ? *b : btTypedConstraint::getFixedBody(),
                                                              frameA, frameB, RO_XYZ);
    // Equal limits lock an axis. In the next loop the lower limit is above the upper one, which
    // Bullet reads as no limit at all, leaving the three rotations free.
    for (int i = 0; i < 3; ++i) c->setLimit(i, 0, 0);
    for (int i = 3; i < 6; ++i) c->setLimit(i, 1, -1);
    for (int i = 0; i < 6; ++i) {
      // ERP is the share of the position error a step tries to remove, and CFM 0 adds no softness.
      // What stretch remains comes from the solver running out of iterations.
      c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
      c->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, i);
    }
    // The true switches off contacts between the two joined bodies.
    world_.addConstraint(c.get(), true);
    constraints_.push_back(std::move(c));
    return constraints_.back().get();
  }

  Chain chain_;
  int substeps_;
  WorldParts<btSequentialImpulseConstraintSolver, btDiscreteDynamicsWorld> parts_;
  btDiscreteDynamicsWorld& world_ = parts_.world;
  Statics statics_;
  btSphereShape segShape_;
  btBoxShape bodyShape_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  std::vector<std::vector<btRigidBody*>> segs_;
  std::vector<std::vector<btTypedConstraint*>> joints_;  // [rope][i]: segment i+1 to the one above
  btRigidBody* body_ = nullptr;
  btTypedConstraint* bodyJoint_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Reduced coordinates: one multibody per rope, a fixed base at the hook and a spherical joint per
// segment at the centre of the one above. The body is either the last link or a rigid body tied
// to the last link by a point-to-point multibody constraint. A cut rebuilds the rope as two
// multibodies (the lower one with a floating base), carrying joint positions and speeds over.

class MultibodyChain final : public Model {
 public:
  // bodyAsLink picks how the load hangs: as one more link of rope 0's multibody, or as a separate
  // rigid body tied to its last segment. inertiaScale raises the rotational inertia of the
  // segments only. A sphere of 0.1 kg and 0.05 m has 0.4 x 0.1 x 0.05^2 = 0.0001, so a scale of
  // 100 makes it 0.01; the masses stay as they are.
  MultibodyChain(float bodyMass, bool bodyAsLink, int substeps, int iterations, float inertiaScale)
      : bodyMass_(bodyMass), bodyAsLink_(bodyAsLink), substeps_(substeps),
        inertiaScale_(inertiaScale), segShape_(kRadius), bodyShape_(kBodyHalf) {
    world_.setGravity(kGravity);
    world_.getSolverInfo().m_numIterations = iterations;
    statics_.AddTo(world_);
    segShape_.calculateLocalInertia(kSeg.segMass, segInertia_);
    segInertia_ *= inertiaScale_;
    bodyShape_.calculateLocalInertia(bodyMass_, bodyInertia_);
    pieces_.resize(kRopes);
    for (int r = 0; r < kRopes; ++r) {
      Piece p;
      p.rope = r;
      p.firstSegment = 1;
      p.segments = kSeg.segments;
      p.withBody = bodyAsLink_ && r == kLoadedRope;
      std::vector<btQuaternion> q(p.segments + (p.withBody ? 1 : 0), btQuaternion::getIdentity());
      // Joint rotations are relative to the link above, so turning the first joint turns the whole
      // rope. The rest stay at identity, which keeps the rope straight.
      q[0] = SlantRotation(r);
      std::vector<btVector3> qd(q.size(), btVector3(0, 0, 0));
      p.mb = Build(p, btTransform(btQuaternion::getIdentity(), Hook(r)), true, q, qd,
                   btVector3(0, 0, 0), btVector3(0, 0, 0));
      // Copies the piece with its raw pointers. The entry in pieces_ is from here on the one that
      // Destroy is called for, so the local p must not be destroyed as well.
      pieces_[r].push_back(p);
    }
    if (!bodyAsLink_) {
      btRigidBody::btRigidBodyConstructionInfo ci(bodyMass_, nullptr, &bodyShape_, bodyInertia_);
      const Piece& p = pieces_[kLoadedRope][0];
      ci.m_startWorldTransform.setOrigin(Hook(kLoadedRope) + Slant(kLoadedRope) * (kSeg.spacing * (kSeg.segments + 1)));
      body_ = std::make_unique<btRigidBody>(ci);
      body_->setDamping(BulletDamping(kBodyDrag), BulletDamping(0.5f));
      body_->setAngularFactor(btVector3(0, 0, 0));
      body_->setSleepingThresholds(0.05f, 0.05f);
      world_.addRigidBody(body_.get(), kBodyGroup, kGround);
      // Link 39 is the last segment. A link's frame sits at its centre with -y pointing along the
      // rope, so (0, -0.12, 0) is where a 41st segment would be, and that point is held to the
      // body's centre.
      tie_ = std::make_unique<btMultiBodyPoint2Point>(p.mb, p.segments - 1, body_.get(),
                                                      btVector3(0, -kSeg.spacing, 0), btVector3(0, 0, 0));
      tie_->setMaxAppliedImpulse(1e4f);
      world_.addMultiBodyConstraint(tie_.get());
    }
  }

  // The tie refers to both the multibody and the rigid body, so it leaves the world before either
  // of them.
  ~MultibodyChain() override {
    if (tie_) world_.removeMultiBodyConstraint(tie_.get());
    if (body_) world_.removeRigidBody(body_.get());
    for (auto& rope : pieces_)
      for (Piece& p : rope) Destroy(p);
    statics_.RemoveFrom(world_);
  }

  void Frame() override {
    // Unlike the jointed chain, this model applies no per-segment speed clamp before stepping.
    for (int i = 0; i < substeps_; ++i) world_.stepSimulation(kDt / static_cast<float>(substeps_), 0);
  }

  // Works on piece 0 and expects a rope that is still whole. Everything the new pieces need is
  // read out first, then the old multibody goes and two new ones are built. For segment 20, k is
  // 19: the top keeps links 0 to 18, link 19 becomes the lower base, and links 20 onwards hang
  // from it.
  void Cut(int rope, int segment) override {
    Piece old = pieces_[rope][0];
    const int k = segment - old.firstSegment;  // link index of the segment that comes loose
    const int n = old.mb->getNumLinks();
    std::vector<btQuaternion> q(n);
    std::vector<btVector3> qd(n);
    for (int i = 0; i < n; ++i) {
      const btScalar* pq = old.mb->getJointPosMultiDof(i);
      const btScalar* pv = old.mb->getJointVelMultiDof(i);
      // Bullet stores a spherical joint's position as x, y, z, w, the same order in which Build
      // writes it back.
      q[i] = btQuaternion(pq[0], pq[1], pq[2], pq[3]);
      qd[i] = btVector3(pv[0], pv[1], pv[2]);
    }
    // World pose and speed of the link that becomes the lower piece's floating base.
    std::vector<btVector3> omega(n + 1), vel(n + 1);
    // Fills one entry for the base and then one per link, so link k is found at k + 1. The values
    // are in each link's own frame, which is why they are turned to world axes before they serve
    // as base speeds.
    old.mb->compTreeLinkVelocities(omega.data(), vel.data());
    const btVector3 baseAt = old.mb->localPosToWorld(k, btVector3(0, 0, 0));
    btQuaternion baseRot;
    old.mb->localFrameToWorld(k, btMatrix3x3::getIdentity()).getRotation(baseRot);
    const btVector3 baseVel = old.mb->localDirToWorld(k, vel[k + 1]);
    const btVector3 baseOmega = old.mb->localDirToWorld(k, omega[k + 1]);
    // Frees the multibody and sets old.mb to null, so no joint state may be read after this line.
    // The copies made from old below inherit only the rope number, the segment numbering and the
    // body flag.
    Destroy(old);
    pieces_[rope].clear();

    // The body flag is cleared here but left alone in the lower piece: whatever hangs at the
    // rope's end goes with the part that falls.
    Piece top = old;
    top.segments = k;
    top.withBody = false;
    top.mb = Build(top, btTransform(btQuaternion::getIdentity(), Hook(rope)), true,
                   std::vector<btQuaternion>(q.begin(), q.begin() + k),
                   std::vector<btVector3>(qd.begin(), qd.begin() + k), btVector3(0, 0, 0), btVector3(0, 0, 0));
    Piece bottom = old;
    // Segment numbers continue across the cut. With k = 19 the lower piece starts at 20 and has 40
    // - 19 = 21 segments, of which one is the base and 20 are links.
    bottom.firstSegment = old.firstSegment + k;
    bottom.segments = old.segments - k;  // the base is one of them
    bottom.mb = Build(bottom, btTransform(baseRot, baseAt), false,
                      std::vector<btQuaternion>(q.begin() + k + 1, q.end()),
                      std::vector<btVector3>(qd.begin() + k + 1, qd.end()), baseVel, baseOmega);
    pieces_[rope].push_back(top);
    pieces_[rope].push_back(bottom);
  }

  // Yields 42 points for either way of hanging the load: the hook and 41 links when the body is
  // the last link, or the hook, 40 links and the rigid body's centre when it is tied.
  void LoadedPath(std::vector<btVector3>& points) const override {
    points.clear();
    points.push_back(Hook(kLoadedRope));
    const btMultiBody* mb = pieces_[kLoadedRope][0].mb;
    for (int i = 0; i < mb->getNumLinks(); ++i) points.push_back(mb->localPosToWorld(i, btVector3(0, 0, 0)));
    if (body_) points.push_back(body_->getCenterOfMassPosition());
  }
  int RopeAt(const btVector3& from, const btVector3& to) override { return FirstRopeAlong(world_, from, to); }
  float RestLength() const override { return kSeg.spacing * (kSeg.segments + 1); }

 private:
  // A plain value that can be copied freely and frees nothing by itself. Ownership of mb and the
  // colliders ends in Destroy, which must run for exactly one of the copies.
  struct Piece {
    btMultiBody* mb = nullptr;
    std::vector<btMultiBodyLinkCollider*> colliders;
    int rope = 0, firstSegment = 1, segments = 0;
    bool withBody = false;
  };
  static constexpr Chain kSeg{};

  // fixedBase: the base is the hook and every segment is a link; otherwise the first segment is
  // the base and the rest are links. q/qd hold the links' joint positions and speeds.
  btMultiBody* Build(Piece& p, const btTransform& base, bool fixedBase, const std::vector<btQuaternion>& q,
                     const std::vector<btVector3>& qd, const btVector3& baseVel, const btVector3& baseOmega) {
    // The number of links depends on the base: 40 segments under a hook are 40 links, while a
    // loose piece of 21 segments has 20, because its first segment is the base. q and qd must hold
    // one entry per link, the body's included.
    const int segLinks = fixedBase ? p.segments : p.segments - 1;
    const int links = segLinks + (p.withBody ? 1 : 0);
    auto* mb = new btMultiBody(links, kSeg.segMass, segInertia_, fixedBase, true);
    mb->setBaseWorldTransform(base);
    const btVector3 down(0, -kSeg.spacing, 0);
    for (int i = 0; i < links; ++i) {
      const bool isBody = p.withBody && i == links - 1;
      // The zero offset places the joint at the parent's centre, and down puts this link's centre
      // one spacing below it. The distance between neighbours is thus fixed by the coordinates
      // themselves and no solver has to hold it.
      mb->setupSpherical(i, isBody ? bodyMass_ : kSeg.segMass, isBody ? bodyInertia_ : segInertia_, i - 1,
                         btQuaternion::getIdentity(), btVector3(0, 0, 0), down, true);
    }
    // Has to follow the last link's setup and precede the joint states: it works out where each
    // link's speeds lie in the shared buffer and sizes that buffer.
    mb->finalizeMultiDof();
    for (int i = 0; i < links; ++i) {
      const btScalar qv[4] = {q[i].x(), q[i].y(), q[i].z(), q[i].w()};
      const btScalar vv[3] = {qd[i].x(), qd[i].y(), qd[i].z()};
      mb->setJointPosMultiDof(i, qv);
      mb->setJointVelMultiDof(i, vv);
    }
    if (!fixedBase) {
      mb->setBaseVel(baseVel);
      mb->setBaseOmega(baseOmega);
    }
    // The drags go in directly, without BulletDamping, since a multibody takes damping as a force
    // in proportion to speed. One pair of values serves the whole multibody, so a body added as
    // the last link gets the segments' drag.
    mb->setLinearDamping(kSegDrag);
    mb->setAngularDamping(kSegAngularDrag);
    mb->setHasSelfCollision(false);
    world_.addMultiBody(mb, kRope, kRopeMask);
    p.colliders.clear();
    // Link -1 stands for the base. The shape decides the filtering: segments go into the rope
    // group and can be found by casts, while the body's box goes into its own group, touches only
    // the ground and is passed over by casts.
    auto addCollider = [&](int link, int segment, btCollisionShape* shape) {
      auto* col = new btMultiBodyLinkCollider(mb, link);
      col->setCollisionShape(shape);
      col->setUserIndex(p.rope * 1000 + segment);
      world_.addCollisionObject(col, link == -1 || shape == &segShape_ ? kRope : kBodyGroup,
                                shape == &segShape_ ? kRopeMask : kGround);
      if (link == -1)
        mb->setBaseCollider(col);
      else
        mb->getLink(link).m_collider = col;
      p.colliders.push_back(col);
    };
    if (!fixedBase) addCollider(-1, p.firstSegment, &segShape_);
    for (int i = 0; i < links; ++i) {
      const bool isBody = p.withBody && i == links - 1;
      // Under a hook link 0 is the first segment, in a loose piece it is the second. After a cut
      // at 20 the base carries number 20 and link 0 carries 21.
      addCollider(i, p.firstSegment + (fixedBase ? i : i + 1), isBody ? static_cast<btCollisionShape*>(&bodyShape_) : &segShape_);
    }
    btAlignedObjectArray<btQuaternion> rot;
    btAlignedObjectArray<btVector3> origin;
    // Places the colliders at once from the joint state just written. Until this is done they have
    // no valid pose, and contacts or casts would look for them in the wrong place.
    mb->forwardKinematics(rot, origin);
    mb->updateCollisionObjectWorldTransforms(rot, origin);
    return mb;
  }

  // The colliders point to the multibody, so they are taken out and deleted before it. Clearing
  // the list and the pointer leaves the piece ready to be filled by Build again.
  void Destroy(Piece& p) {
    for (btMultiBodyLinkCollider* c : p.colliders) {
      world_.removeCollisionObject(c);
      delete c;
    }
    p.colliders.clear();
    world_.removeMultiBody(p.mb);
    delete p.mb;
    p.mb = nullptr;
  }

  float bodyMass_;
  bool bodyAsLink_;
  int substeps_;
  float inertiaScale_;
  WorldParts<btMultiBodyConstraintSolver, btMultiBodyDynamicsWorld> parts_;
  btMultiBodyDynamicsWorld& world_ = parts_.world;
  Statics statics_;
  btSphereShape segShape_;
  btBoxShape bodyShape_;
  btVector3 segInertia_, bodyInertia_;
  std::vector<std::vector<Piece>> pieces_;  // [rope]: one piece, two after a cut
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btMultiBodyPoint2Point> tie_;
};

// ---------------------------------------------------------------------------------------------
// Position-based chain (XPBD): segments are particles with distance constraints, solved once per
// substep; the body stays a Bullet rigid body (contacts, rotation lock) and takes part in the
// solve as a particle of its own mass through the last constraint. The segments are kinematic
// spheres in Bullet, moved to the particles every frame, so casts and pushes still find them.

class XpbdChain final : public Model {
 public:
  // Lays out particles and links from each hook downwards, with the body as the last particle and
  // its link as the last link. Bullet holds no joints in this model; its 10 iterations serve the
  // contacts of the body alone.
  XpbdChain(float bodyMass, int substeps, float compliance, int iterations = 1)
      : substeps_(substeps), iterations_(iterations), compliance_(compliance), segShape_(kRadius), bodyShape_(kBodyHalf) {
    world_.setGravity(kGravity);
    world_.getSolverInfo().m_numIterations = 10;
    statics_.AddTo(world_);
    ropeParticles_.resize(kRopes);
    for (int r = 0; r < kRopes; ++r) {
      // An inverse mass of 0 marks the hook as immovable: Frame neither integrates it nor lets a
      // link shift it.
      int prev = AddParticle(Hook(r), 0.0f);
      ropeParticles_[r].push_back(prev);
      for (int i = 1; i <= kSeg.segments; ++i) {
        const int p = AddParticle(Hook(r) + Slant(r) * (kSeg.spacing * i), 1.0f / kSeg.segMass);
        links_.push_back({prev, p, kSeg.spacing, true});
        ropeParticles_[r].push_back(p);
        prev = p;
      }
    }
    // The body: a rigid body in Bullet, and a particle here while the rope holds him.
    const btVector3 at = Hook(kLoadedRope) + Slant(kLoadedRope) * (kSeg.spacing * (kSeg.segments + 1));
    // The body gets his real inverse mass, 1/30 for 30 kg against 10 for a segment, so a stretched
    // last link moves almost only the segment.
    bodyParticle_ = AddParticle(at, 1.0f / bodyMass);
    links_.push_back({ropeParticles_[kLoadedRope].back(), bodyParticle_, kSeg.spacing, true});
    btVector3 inertia;
    bodyShape_.calculateLocalInertia(bodyMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(bodyMass, nullptr, &bodyShape_, inertia);
    ci.m_startWorldTransform.setOrigin(at);
    body_ = std::make_unique<btRigidBody>(ci);
    body_->setAngularFactor(btVector3(0, 0, 0));
    body_->setDamping(0.0f, BulletDamping(0.5f));  // his drag is applied with the rope's
    // Frame writes his pose and speed every time and counts on Bullet stepping him afterwards,
    // which it would not do for a body that has fallen asleep.
    body_->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(body_.get(), kBodyGroup, kGround);
    // One kinematic sphere per segment, for casts and for pushing dynamic things.
    for (int r = 0; r < kRopes; ++r)
      for (std::size_t i = 1; i < ropeParticles_[r].size(); ++i) {
        btRigidBody::btRigidBodyConstructionInfo sci(0, nullptr, &segShape_);
        sci.m_startWorldTransform.setOrigin(x_[ropeParticles_[r][i]]);
        auto seg = std::make_unique<btRigidBody>(sci);
        seg->setCollisionFlags(seg->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        seg->setActivationState(DISABLE_DEACTIVATION);
        seg->setUserIndex(r * 1000 + static_cast<int>(i));
        // The mask names the query group alone, so in this scene casts meet the spheres while
        // ground, bar and body do not. Contacts with ground and bar are worked out in Collide
        // instead.
        world_.addRigidBody(seg.get(), kRope, kQuery);
        proxyOf_.push_back({ropeParticles_[r][i], seg.get()});
        proxies_.push_back(std::move(seg));
      }
    // The exponent spreads one frame's drag over the substeps. For drag 0.1 a frame should keep 1
    // / 1.00167 = 0.9983 of the speed, and 20 factors of about 0.99992 multiply up to that.
    segDamp_ = std::pow(1.0f + kDt * kSegDrag, -1.0f / static_cast<float>(substeps_));
    bodyDamp_ = std::pow(1.0f + kDt * kBodyDrag, -1.0f / static_cast<float>(substeps_));
  }

  ~XpbdChain() override {
    for (auto& s : proxies_) world_.removeRigidBody(s.get());
    world_.removeRigidBody(body_.get());
    statics_.RemoveFrom(world_);
  }

  void Frame() override {
    // The body enters the solve where Bullet has him.
    x_[bodyParticle_] = body_->getCenterOfMassPosition();
    v_[bodyParticle_] = body_->getLinearVelocity();
    const float h = kDt / static_cast<float>(substeps_);
    // Compliance turned into the units of the inverse masses. With 20 substeps h is 1/1200 s, so
    // 1e-8 gives 0.0144 against 10 + 10 between two segments, which makes the links practically
    // rigid.
    const float alpha = compliance_ / (h * h);
    const btVector3 gh = kGravity * h;
    const int n = static_cast<int>(x_.size());
    for (int s = 0; s < substeps_; ++s) {
      for (int i = 0; i < n; ++i) {
        if (w_[i] == 0.0f) continue;
        v_[i] = (v_[i] + gh) * (i == bodyParticle_ ? bodyDamp_ : segDamp_);
        // The position before the move is kept for two later uses: Collide measures the sideways
        // slip from it, and the new speed is taken from it at the end of the substep.
        p_[i] = x_[i];
        x_[i] += v_[i] * h;
      }
      // Alternate the sweep so neither end of a chain always goes last.
      const int m = static_cast<int>(links_.size());
      for (int it = 0; it < iterations_; ++it) {
        const bool backwards = ((s + it) & 1) != 0;
        for (int k = 0; k < m; ++k) {
          const Link& l = links_[backwards ? m - 1 - k : k];
          // A cut link stays in the list and is merely skipped, so the other links keep their
          // order and the sweep its direction.
          if (!l.alive) continue;
          const float wsum = w_[l.a] + w_[l.b];
          if (wsum == 0.0f) continue;
          btVector3 d = x_[l.b] - x_[l.a];
          const float len = d.length();
          // Two points in the same place give no direction to push along, and dividing by their
          // distance would fill the chain with NaN.
          if (len < 1e-9f) continue;
          d /= len;
          // The error is shared out by inverse mass. A link of 0.13 m at rest length 0.12 between
          // two segments gives 0.01 / 20.0144, and times 10 each end moves about 0.005 m. Links
          // that are too short are pushed apart by the same formula.
          const float dl = (len - l.rest) / (wsum + alpha);
          x_[l.a] += d * (w_[l.a] * dl);
          x_[l.b] -= d * (w_[l.b] * dl);
        }
      }
      for (int i = 0; i < n; ++i)
        if (w_[i] != 0.0f && i != bodyParticle_) Collide(i);
      const float inv = 1.0f / h;
      for (int i = 0; i < n; ++i)
        if (w_[i] != 0.0f) v_[i] = (x_[i] - p_[i]) * inv;
    }
    for (int i = 0; i < n; ++i)
      if (w_[i] != 0.0f && i != bodyParticle_) v_[i] = ClampPerAxis(v_[i]);
    // Hand the body back to Bullet one frame behind where the solve left him, so Bullet's own
    // step (gravity, his contacts) ends there when nothing is in the way.
    const btVector3 vEnd = v_[bodyParticle_];
    btTransform t = body_->getWorldTransform();
    t.setOrigin(x_[bodyParticle_] - vEnd * kDt);
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    // Bullet adds gravity to the speed before it moves the body. Starting from vEnd - g * kDt at x
    // - vEnd * kDt, it reaches speed vEnd, moves by vEnd * kDt and arrives exactly at x. Changing
    // one of the two offsets without the other would make him drift a little every frame.
    body_->setLinearVelocity(vEnd - kGravity * kDt);
    for (const auto& [particle, seg] : proxyOf_) {
      btTransform st(btQuaternion::getIdentity(), x_[particle]);
      seg->setWorldTransform(st);  // Bullet derives the kinematic speed from the move
    }
    world_.stepSimulation(kDt, 0);
  }

  // Index 0 of a rope is its hook, so a segment's number is also its place in the list: segment 20
  // loses the link between entries 19 and 20. For segment 1 the upper end is the hook itself.
  void Cut(int rope, int segment) override {
    const int upper = ropeParticles_[rope][segment - 1], lower = ropeParticles_[rope][segment];
    for (Link& l : links_)
      if (l.a == upper && l.b == lower) l.alive = false;
  }

  // The body's place is taken from Bullet and not from his particle, because a contact in the step
  // after the solve may have stopped him short of it.
  void LoadedPath(std::vector<btVector3>& points) const override {
    points.clear();
    for (int p : ropeParticles_[kLoadedRope]) points.push_back(x_[p]);
    points.push_back(body_->getCenterOfMassPosition());
  }
  int RopeAt(const btVector3& from, const btVector3& to) override { return FirstRopeAlong(world_, from, to); }
  float RestLength() const override { return kSeg.spacing * (kSeg.segments + 1); }

 private:
  struct Link {
    int a, b;
    float rest;
    bool alive;
  };
  static constexpr Chain kSeg{};

  // Grows the four parallel arrays together and returns the shared index. The second argument is
  // an inverse mass, so a heavy particle gets a small number.
  int AddParticle(const btVector3& at, float w) {
    x_.push_back(at);
    p_.push_back(at);
    v_.push_back(btVector3(0, 0, 0));
    w_.push_back(w);
    return static_cast<int>(x_.size()) - 1;
  }

  // Particles against the ground and the bar: pushed out along the shallowest axis, half the
  // sideways move of the substep kept as friction.
  void Collide(int i) {
    btVector3& x = x_[i];
    const btVector3& p = p_[i];
    if (x.y() < kRadius) {
      x.setY(kRadius);
      x.setX(p.x() + 0.5f * (x.x() - p.x()));
      x.setZ(p.z() + 0.5f * (x.z() - p.z()));
    }
    const btVector3 rel = x - kBarAt;
    // Depth inside the bar enlarged by the radius, one value per axis. The particle is inside only
    // when all three are positive, and the enlarged box keeps square corners.
    const btVector3 pen(kBarHalf.x() + kRadius - std::abs(rel.x()), kBarHalf.y() + kRadius - std::abs(rel.y()),
                        kBarHalf.z() + kRadius - std::abs(rel.z()));
    if (pen.x() <= 0 || pen.y() <= 0 || pen.z() <= 0) return;
    // The smallest depth is the shortest way out. At (0.6, 2.53, 0) the depths are 1.85, 0.02 and
    // 0.35, so the particle goes up by 0.02 to y = 2.55, one radius above the bar's top at 2.5.
    const int axis = pen.x() < pen.y() ? (pen.x() < pen.z() ? 0 : 2) : (pen.y() < pen.z() ? 1 : 2);
    for (int a = 0; a < 3; ++a) {
      if (a == axis)
        x[a] += rel[a] < 0 ? -pen[a] : pen[a];
      else
        x[a] = p[a] + 0.5f * (x[a] - p[a]);
    }
  }

  int substeps_, iterations_;
  float compliance_;
  float segDamp_ = 1.0f, bodyDamp_ = 1.0f;
  std::vector<btVector3> x_, p_, v_;
  std::vector<float> w_;
  std::vector<Link> links_;
  std::vector<std::vector<int>> ropeParticles_;  // [rope]: hook, then segments
  int bodyParticle_ = -1;
  WorldParts<btSequentialImpulseConstraintSolver, btDiscreteDynamicsWorld> parts_;
  btDiscreteDynamicsWorld& world_ = parts_.world;
  Statics statics_;
  btSphereShape segShape_;
  btBoxShape bodyShape_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<std::unique_ptr<btRigidBody>> proxies_;
  // Pairs a particle's index with its sphere for the copy made each frame; the spheres themselves
  // belong to proxies_.
  std::vector<std::pair<int, btRigidBody*>> proxyOf_;
};

// ---------------------------------------------------------------------------------------------
// The same scene through our world API: today's chain of jointed bodies as the rope templates
// build it, and the position-based chain of physics/bullet/RopeChainXpbd beside the world.

namespace phys = hw::phys;

Vector3 ToV(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }

// Layers of the world-API scene. The ground uses layer 0, for which no pair is switched off here,
// so ropes and body both keep their contacts with it.
constexpr int kWorldBody = 1, kWorldRope = 2, kWorldBar = 3;

// Ground, bar and the body on the world, layers set as the game's table has them.
struct WorldScene {
  phys::PhysicsWorld world;
  phys::BodyId body = 0;
  // Filled by the chain that builds the ropes. Ground, bar and body are not entered, and RopeAt
  // answers -1 for a body it cannot find here.
  std::unordered_map<phys::BodyId, int> ropeOf;

  WorldScene(const phys::WorldSettings& settings, float bodyMass) : world(settings) {
    world.SetLayersCollide(kWorldRope, kWorldRope, false);
    world.SetLayersCollide(kWorldRope, kWorldBody, false);
    world.SetLayersCollide(kWorldBody, kWorldBar, false);
    AddBox(phys::BodyType::Static, {0, -0.5f, 0}, {20, 0.5f, 20}, 0, 0);
    AddBox(phys::BodyType::Static, ToV(kBarAt), ToV(kBarHalf), 0, kWorldBar);
    // Repeats the layout of the Bullet-only models: 41 spacings of 0.12 m put the body 4.92 m from
    // the hook, and the chain's last joint or link is built to match that place.
    const btVector3 at = Hook(kLoadedRope) + Slant(kLoadedRope) * (0.12f * 41);
    body = AddBox(phys::BodyType::Dynamic, ToV(at), ToV(kBodyHalf), bodyMass, kWorldBody);
  }

  // Every box is created with its rotations frozen, which matters for the hanging body alone,
  // since the other two are static. The shape can be added only once the body has an id.
  phys::BodyId AddBox(phys::BodyType type, Vector3 at, Vector3 half, float mass, int layer) {
    phys::BodyDesc d;
    d.type = type;
    d.pose.position = at;
    d.mass = mass;
    d.drag = kBodyDrag;
    d.angularDrag = 0.5f;
    d.freeze = phys::kFreezeRotX | phys::kFreezeRotY | phys::kFreezeRotZ;
    const phys::BodyId id = world.CreateBody(d);
    phys::ShapeDesc box;
    box.kind = phys::ShapeKind::Box;
    box.halfExtents = half;
    box.layer = layer;
    world.AddShape(id, box);
    return id;
  }

  int RopeAt(const btVector3& from, const btVector3& to) {
    phys::QueryFilter ropes;
    ropes.layerMask = 1u << kWorldRope;
    phys::QueryHit hit;
    const btVector3 d = to - from;
    // The cast takes a unit direction and a distance, so the segment is split into the two. The
    // layer mask is 1 << 2 = 4, which lets the cast meet the rope layer and nothing else.
    if (!world.BoxCast(ToV(from), {0.05f, 0.05f, 0.05f}, ToV(d.normalized()), Quaternion::identity, d.length(),
                       ropes, &hit))
      return -1;
    auto it = ropeOf.find(hit.body);
    return it == ropeOf.end() ? -1 : it->second;
  }
};

// The jointed chain built from the world API's bodies and joints. Each rope hangs from a kinematic
// body without a shape, where MaximalChain ties the first segment to the world itself. The speed
// clamp before each step is the same as there, so their costs can be set side by side.
class WorldJointChain final : public Model {
 public:
  WorldJointChain(float bodyMass, int substeps, int iterations) : scene_(Settings(substeps, iterations), bodyMass) {
    phys::PhysicsWorld& w = scene_.world;
    segs_.resize(kRopes);
    joints_.resize(kRopes);
    for (int r = 0; r < kRopes; ++r) {
      phys::BodyDesc hook;
      hook.type = phys::BodyType::Kinematic;
      hook.pose.position = ToV(Hook(r));
      phys::BodyId prev = w.CreateBody(hook);
      for (int i = 1; i <= 40; ++i) {
        phys::BodyDesc d;
        d.pose.position = ToV(Hook(r) + Slant(r) * (0.12f * i));
        d.mass = 0.1f;
        d.drag = kSegDrag;
        d.angularDrag = kSegAngularDrag;
        const phys::BodyId seg = w.CreateBody(d);
        phys::ShapeDesc sphere;
        sphere.radius = kRadius;
        sphere.layer = kWorldRope;
        w.AddShape(seg, sphere);
        scene_.ropeOf[seg] = r;
        segs_[r].push_back(seg);
        joints_[r].push_back(Tie(seg, prev));
        prev = seg;
      }
    }
    // This joint's id is not kept: joints_ holds only the ties between segments and hooks, which
    // are the ones Cut can address.
    Tie(scene_.body, segs_[kLoadedRope].back());
  }

  void Frame() override {
    phys::PhysicsWorld& w = scene_.world;
    for (auto& rope : segs_)
      for (phys::BodyId s : rope) {
        const btVector3 v = ToBt(w.GetVelocity(s)), c = ClampPerAxis(v);
        if (c != v) w.SetVelocity(s, ToV(c));
        const btVector3 a = ToBt(w.GetAngularVelocity(s)), ca = ClampPerAxis(a);
        if (ca != a) w.SetAngularVelocity(s, ToV(ca));
      }
    w.Step();
  }
  // Joint i ties segment i + 1 to the one above, so a cut at segment 20 destroys joint 19.
  void Cut(int rope, int segment) override { scene_.world.DestroyJoint(joints_[rope][segment - 1]); }
  void LoadedPath(std::vector<btVector3>& points) const override {
    points.clear();
    points.push_back(Hook(kLoadedRope));
    for (phys::BodyId s : segs_[kLoadedRope]) points.push_back(ToBt(scene_.world.GetPose(s).position));
    points.push_back(ToBt(scene_.world.GetPose(scene_.body).position));
  }
  int RopeAt(const btVector3& from, const btVector3& to) override { return scene_.RopeAt(from, to); }
  float RestLength() const override { return 0.12f * 41; }

  // Static and public because WorldXpbdChain builds its world from the same two numbers.
  static phys::WorldSettings Settings(int substeps, int iterations) {
    phys::WorldSettings s;
    s.substeps = substeps;
    s.solverIterations = iterations;
    return s;
  }

 private:
  // All three linear motions are locked, which keeps the two bodies together at the joint; the
  // angular settings stay at the description's defaults.
  phys::JointId Tie(phys::BodyId body, phys::BodyId to) {
    phys::JointDesc j;
    j.body = body;
    j.connected = to;
    j.axis = {0, 0, 1};
    for (phys::Motion& m : j.linear) m = phys::Motion::Locked;
    return scene_.world.CreateJoint(j);
  }

  WorldScene scene_;
  std::vector<std::vector<phys::BodyId>> segs_;
  std::vector<std::vector<phys::JointId>> joints_;
};

// The position-based chain beside a world that keeps the body and the static boxes. The chain
// refers to scene_.world, so scene_ has to be declared before chain_ in order to be built first
// and destroyed last.
class WorldXpbdChain final : public Model {
 public:
  WorldXpbdChain(float bodyMass, int worldSubsteps, int worldIterations, int substeps)
      : scene_(WorldJointChain::Settings(worldSubsteps, worldIterations), bodyMass),
        chain_(scene_.world, ChainSettings(substeps)) {
    // The chain is told about ground and bar separately from the world. These two boxes repeat the
    // numbers in WorldScene, and a change to one has to be made in both places, or the rope would
    // collide with something other than what the world contains.
    chain_.AddObstacle({{{0, -0.5f, 0}, Quaternion::identity}, {20, 0.5f, 20}});
    chain_.AddObstacle({{ToV(kBarAt), Quaternion::identity}, ToV(kBarHalf)});
    points_.resize(kRopes);
    for (int r = 0; r < kRopes; ++r) {
      int prev = chain_.AddParticle(ToV(Hook(r)), 0.0f, false);
      points_[r].push_back(prev);
      for (int i = 1; i <= 40; ++i) {
        // Passes the segment's mass, 0.1, where XpbdChain's own AddParticle is given the inverse,
        // 10.
        const int p = chain_.AddParticle(ToV(Hook(r) + Slant(r) * (0.12f * i)), 0.1f);
        // Casts report the body that stands in for the particle, so that id is the one that must
        // lead back to the rope.
        scene_.ropeOf[chain_.Proxy(p)] = r;
        links_.push_back(chain_.AddLink(prev, p));
        points_[r].push_back(p);
        prev = p;
      }
    }
    const int body = chain_.AddBody(scene_.body);
    // The body's link is deliberately not put into links_: with exactly 40 entries per rope, Cut
    // can compute an index instead of searching.
    chain_.AddLink(points_[kLoadedRope].back(), body);
    points_[kLoadedRope].push_back(body);
  }

  void Frame() override {
    // The chain goes first and the world second, the same order as in XpbdChain::Frame, where the
    // solve sets up the body before Bullet steps him.
    chain_.Step(kDt);
    scene_.world.Step();
  }
  // For rope 4 and segment 20 the index is 4 * 40 + 19 = 179.
  void Cut(int rope, int segment) override { chain_.Cut(links_[rope * 40 + segment - 1]); }
  void LoadedPath(std::vector<btVector3>& points) const override {
    points.clear();
    for (int p : points_[kLoadedRope]) points.push_back(ToBt(chain_.Position(p)));
  }
  int RopeAt(const btVector3& from, const btVector3& to) override { return scene_.RopeAt(from, to); }
  float RestLength() const override { return 0.12f * 41; }

 private:
  static phys::RopeChainSettings ChainSettings(int substeps) {
    phys::RopeChainSettings s;
    s.substeps = substeps;
    s.layer = kWorldRope;
    return s;
  }

  WorldScene scene_;
  phys::RopeChainXpbd chain_;
  std::vector<std::vector<int>> points_;  // [rope]: hook, segments (and the body on the loaded one)
  std::vector<int> links_;                // rope * 40 + i: the tie above segment i + 1
};

// ---------------------------------------------------------------------------------------------
// Runs

struct Result {
  // All three in microseconds of CPU time: per frame, for the single cut, and per row of 101
  // casts. The stretches below are fractions, where 0.01 means one percent, and the speed is in
  // m/s.
  double frameUs = 0, cutUs = 0, castUs = 0;
  float peak = 0, mean = 0, bodySpeed = 0;
  int ropesFound = 0;
  bool broke = false;
};

// Plays one fresh model through the whole window. Building it, measuring the path and casting all
// stay outside the frame time, so busy holds nothing but the Frame calls.
Result RunOnce(const std::function<std::unique_ptr<Model>()>& make) {
  Result r;
  std::unique_ptr<Model> model = make();
  std::vector<btVector3> path;
  model->LoadedPath(path);
  // Read before the first frame so that the first speed compares two real positions.
  btVector3 bodyWas = path.back();
  double busy = 0, sum = 0;
  int counted = 0;
  for (int f = 0; f < kFrames; ++f) {
    if (f == kCutFrame) {
      const double t0 = CpuNow();
      // The cut rope is not the loaded one, so the path measured below stays in one piece through
      // the whole run.
      model->Cut(kCutRope, model->Segments() / 2);
      r.cutUs = CpuNow() - t0;
    }
    const double t0 = CpuNow();
    model->Frame();
    busy += CpuNow() - t0;
    model->LoadedPath(path);
    float length = 0;
    for (std::size_t i = 1; i < path.size(); ++i) length += (path[i] - path[i - 1]).length();
    const float stretch = length / model->RestLength() - 1.0f;
    // A chain in joint coordinates cannot stretch, so it shows trouble as speed instead: dropped
    // from 40 degrees on 4.9 m the body never passes 5 m/s.
    const float speed = (path.back() - bodyWas).length() / kDt;
    bodyWas = path.back();
    // std::max keeps its first argument when the second is NaN, so a broken frame does not wipe
    // out the top speed; the check below reports it instead.
    r.bodySpeed = std::max(r.bodySpeed, speed);
    // Written as not-less-than so that a NaN speed counts as broken too. A stretch above 1 means
    // the rope has passed twice its rest length.
    if (!std::isfinite(stretch) || stretch > 1.0f || !(speed < 15.0f)) r.broke = true;
    if (std::isfinite(stretch)) {
      // The peak starts at 0, so a rope that is slack in every frame reports 0, while the mean
      // also takes in negative stretches.
      r.peak = std::max(r.peak, stretch);
      sum += stretch;
      ++counted;
    }
  }
  r.frameUs = busy / kFrames;
  r.mean = counted ? static_cast<float>(sum / counted) : 0.0f;
  const CastResult casts = CastRows(*model);
  r.ropesFound = casts.found;
  r.castUs = casts.microsPerRow;
  return r;
}

// Takes the values by copy because it sorts them. An even count averages the middle two, so 1, 2,
// 3, 4 give 2.5, and an empty list gives 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]));
}

// make builds a new model for the given body mass on every call, so repetitions share no state.
struct Entry {
  std::string name;
  std::function<std::unique_ptr<Model>(float)> make;
};

// The first field of the file is the load over the last minute. Where the file cannot be read the
// result is a question mark and the benchmark runs on.
std::string LoadAverage() {
  std::ifstream f("/proc/loadavg");
  std::string a;
  f >> a;
  return a.empty() ? "?" : a;
}

}  // namespace

int main(int argc, char** argv) {
  // A count that is zero, negative or not a number ends up as 1, so the medians have at least one
  // value.
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::vector<float> masses;
  for (int i = 2; i < argc; ++i) masses.push_back(static_cast<float>(std::atof(argv[i])));
  if (masses.empty()) masses = {1.0f, 30.0f};

  const Chain fine{40, 0.12f, 0.1f};
  const Chain coarse{20, 0.24f, 0.2f};  // same length and weight, half the segments
  // The order matters: the first entry is the base of the ratio column. The lambdas that use fine
  // or coarse copy them, so they do not depend on these locals.
  std::vector<Entry> entries = {
      {"maximal 4x20 (today)", [=](float m) { return std::make_unique<MaximalChain>(fine, m, 4, 20); }},
      {"maximal 4x10", [=](float m) { return std::make_unique<MaximalChain>(fine, m, 4, 10); }},
      {"maximal 2x20", [=](float m) { return std::make_unique<MaximalChain>(fine, m, 2, 20); }},
      {"maximal 2x10", [=](float m) { return std::make_unique<MaximalChain>(fine, m, 2, 10); }},
      {"maximal 8x10", [=](float m) { return std::make_unique<MaximalChain>(fine, m, 8, 10); }},
      {"multibody, body link 1x4", [](float m) { return std::make_unique<MultibodyChain>(m, true, 1, 4, 1.0f); }},
      {"multibody, body link 1x10", [](float m) { return std::make_unique<MultibodyChain>(m, true, 1, 10, 1.0f); }},
      {"multibody, body link 1x4 I*100", [](float m) { return std::make_unique<MultibodyChain>(m, true, 1, 4, 100.0f); }},
      {"multibody, body tied 1x10", [](float m) { return std::make_unique<MultibodyChain>(m, false, 1, 10, 1.0f); }},
      {"multibody, body tied 2x10", [](float m) { return std::make_unique<MultibodyChain>(m, false, 2, 10, 1.0f); }},
      {"xpbd 20x1", [](float m) { return std::make_unique<XpbdChain>(m, 20, 1e-8f); }},
      {"xpbd 30x1", [](float m) { return std::make_unique<XpbdChain>(m, 30, 1e-8f); }},
      {"xpbd 10x1", [](float m) { return std::make_unique<XpbdChain>(m, 10, 1e-8f); }},
      {"xpbd 20x2", [](float m) { return std::make_unique<XpbdChain>(m, 20, 1e-8f, 2); }},
      {"world API: joints 4x20 (today)", [](float m) { return std::make_unique<WorldJointChain>(m, 4, 20); }},
      {"world API: xpbd 20x1, world 4x20", [](float m) { return std::make_unique<WorldXpbdChain>(m, 4, 20, 20); }},
      {"world API: xpbd 20x1, world 1x10", [](float m) { return std::make_unique<WorldXpbdChain>(m, 1, 10, 20); }},
      {"world API: xpbd 30x1, world 1x10", [](float m) { return std::make_unique<WorldXpbdChain>(m, 1, 10, 30); }},
      {"0.24 m maximal 4x20", [=](float m) { return std::make_unique<MaximalChain>(coarse, m, 4, 20); }},
      {"0.24 m maximal 4x10", [=](float m) { return std::make_unique<MaximalChain>(coarse, m, 4, 10); }},
      {"0.24 m maximal 2x10", [=](float m) { return std::make_unique<MaximalChain>(coarse, m, 2, 10); }},
  };

  std::printf("8 ropes x 40 segments (0.1 kg, r 0.05 m, 0.12 m apart) swinging from 40-61 degrees, %d frames "
              "at 60 Hz, rope %d cut at frame %d; %d repetitions, medians of CPU time; load average %s\n",
              kFrames, kCutRope, kCutFrame, reps, LoadAverage().c_str());
  for (float mass : masses) {
    std::printf("\nbody %.3g kg on rope %d\n", mass, kLoadedRope);
    std::printf("%-32s %10s %7s %8s %8s %9s %8s %6s %8s\n", "model", "frame us", "ratio", "peak %", "mean %",
                "cut us", "row us", "found", "max m/s");
    // Reset for each mass, so the ratios compare models under the same load: a model at 50 us
    // against a first entry of 200 us shows 0.25.
    double today = 0;
    for (const Entry& e : entries) {
      std::vector<double> frame, cut, cast, peak, mean, speed;
      // Starts at the full 40 and keeps the worst repetition, and broke likewise stays set after a
      // single bad run. A median would hide an occasional failure.
      int found = kRows * kRopes;
      bool broke = false;
      for (int i = 0; i < reps; ++i) {
        const Result r = RunOnce([&] { return e.make(mass); });
        frame.push_back(r.frameUs);
        cut.push_back(r.cutUs);
        cast.push_back(r.castUs);
        peak.push_back(r.peak);
        mean.push_back(r.mean);
        speed.push_back(r.bodySpeed);
        found = std::min(found, r.ropesFound);
        broke = broke || r.broke;
      }
      const double f = Median(frame);
      if (today == 0) today = f;
      std::printf("%-32s %10.0f %7.2f %8.2f %8.2f %9.1f %8.0f %4d/%d %8.1f%s\n", e.name.c_str(), f, f / today,
                  100.0 * Median(peak), 100.0 * Median(mean), Median(cut), Median(cast), found, kRows * kRopes,
                  Median(speed), broke ? "  UNSTABLE" : "");
      // Shows each row as soon as its model is done, also when the output goes to a file or pipe.
      std::fflush(stdout);
    }
  }
  // Printed again so that a change in the machine's load during the run can be seen next to the
  // figures.
  std::printf("\nload average at the end %s\n", LoadAverage().c_str());
  return 0;
}
