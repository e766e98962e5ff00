#pragma once
// Private to src/physics/bullet: the Bullet objects behind PhysicsWorld's ids.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "physics/bullet/PhysicsWorld.h"

namespace hw::phys {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

struct BodyRec;
struct JointRec;

// Records behind dense handles. An id's low bits are its slot + 1, its high bits the slot's
// generation, so an id whose record is gone finds nothing even once the slot is reused.
// Everything ordered (rebuilds, pairs, query ties) goes by `serial`, the order of creation.
template <class Rec>
class Slots {
 public:
  static constexpr int kSlotBits = kHandleSlotBits;
  static constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;

  Rec* Find(std::uint32_t id) const {
    const std::uint32_t low = id & kSlotMask;
    if (low == 0 || low > recs_.size()) return nullptr;
    Rec* r = recs_[low - 1].get();
    return r && r->id == id ? r : nullptr;
  }
  Rec& Add(std::unique_ptr<Rec> rec) {
    std::uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (recs_.size() >= kSlotMask) throw std::length_error("physics: too many records");
      slot = static_cast<std::uint32_t>(recs_.size());
      recs_.emplace_back();
      generations_.push_back(0);
    }
    const std::uint32_t generation = (generations_[slot] + 1) & (~0u >> kSlotBits);
    generations_[slot] = generation;
    rec->id = (generation << kSlotBits) | (slot + 1);
    recs_[slot] = std::move(rec);
    return *recs_[slot];
  }
  void Remove(const Rec& rec) {
    const std::uint32_t slot = (rec.id & kSlotMask) - 1;
    recs_[slot].reset();
    free_.push_back(slot);
  }
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const auto& r : recs_)
      if (r) fn(*r);
  }

 private:
  std::vector<std::unique_ptr<Rec>> recs_;
  std::vector<std::uint32_t> generations_;
  std::vector<std::uint32_t> free_;
};

// Takes a record out of a list kept by serial.
template <class Rec>
void EraseBySerial(std::vector<Rec*>& order, const Rec& rec) {
  auto it = std::lower_bound(order.begin(), order.end(), rec.serial,
                             [](const Rec* r, std::uint32_t serial) { return r->serial < serial; });
  if (it != order.end() && *it == &rec) order.erase(it);
}

struct ShapeRec {
  ShapeId id = 0;
  std::uint32_t serial = 0;
  BodyRec* body = nullptr;
  ShapeDesc desc;
  bool enabled = true;
  std::unique_ptr<btCollisionShape> shape;  // built from desc
};

// One Bullet collision object of a body: the solid part (the rigid body itself) or the
// trigger part (a collision object without contact response that follows the body).
struct Proxy {
  BodyRec* body = nullptr;
  bool trigger = false;
  std::vector<ShapeRec*> children;             // child index -> shape
  std::unique_ptr<btCompoundShape> compound;  // when the children need one
  int group = 0, mask = 0;                    // broadphase filter: layer bits
  bool mixedMaterials = false;
  bool bouncy = false;                        // some child has bounciness
  Material material;                          // of the children when they agree

  ShapeRec* Child(int index) const {
    if (index < 0) index = 0;
    return index < static_cast<int>(children.size()) ? children[index] : nullptr;
  }
};

struct BodyRec {
  BodyId id = 0;
  std::uint32_t serial = 0;
  BodyDesc desc;
  std::vector<ShapeRec*> shapes;  // in the order they were added
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCollisionObject> trigObj;
  btEmptyShape emptyShape;
  Proxy solid, trig;
  btTransform principal = btTransform::getIdentity();  // mass frame inside the object frame
  btTransform principalInverse = btTransform::getIdentity();
  btVector3 inertia{1.0f, 1.0f, 1.0f};                  // unscaled, from the shapes
  bool shapesDirty = true;
  bool inWorld = false;
  btVector3 force{0, 0, 0}, torque{0, 0, 0};  // continuous, for the coming fixed step
  bool hasTarget = false;
  bool movedByCode = false;    // teleported since the last step
  int kinematicAwake = 0;      // steps a resting kinematic body stays active
  btTransform kinFrom, kinTo;  // object poses of a kinematic move
  btVector3 preStepVelocity{0, 0, 0};
  std::vector<JointRec*> joints;  // joints on this body or connected to it
  bool particle = false;  // moved by the chain solver; Bullet only carries it for queries
  int chainNode = -1;     // its node in the chain solver while some chain link holds it
  // Until its first build a body has neither mass nor shapes in Bullet: linear pushes go into its
  // velocity from the described mass at once, turning pushes wait here for the inertia and the
  // centre of mass. Moments are about the object's origin at the time of the push.
  bool built = false;
  struct Pending {
    btVector3 angularImpulse{0, 0, 0};
    btVector3 angularVelocity{0, 0, 0};
    btVector3 impulseMoment{0, 0, 0}, impulseAtPoints{0, 0, 0};
    btVector3 forceMoment{0, 0, 0}, forceAtPoints{0, 0, 0};
    btVector3 angularAcceleration{0, 0, 0};
  } pending;
  bool hasPending = false;

  btTransform ObjectPose() const { return rb->getWorldTransform() * principalInverse; }
  bool Moves() const { return desc.type != BodyType::Static; }
};

struct JointRec {
  JointId id = 0;
  std::uint32_t serial = 0;
  JointDesc desc;
  BodyRec* a = nullptr;
  BodyRec* b = nullptr;  // null: the world
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  bool anchorsDirty = true;  // frames to be taken from the current poses
  bool rebuild = true;       // constraint to be recreated from the frames below
  btTransform frameInObjA, frameInObjB;  // B's is in world space when b is null
  bool chain = false;      // a chain link: solved by the chain solver, no Bullet constraint
  float chainRest = -1.0f;  // its length (< 0: not measured yet), from a particle's centre or a body's anchor
};

// The chain solver's view of a body (or of a fixed world point) tied by chain links.
struct ChainNode {
  enum class Kind : std::uint8_t { Particle, Dynamic, Fixed };
  BodyRec* body = nullptr;  // null: a world point
  Kind kind = Kind::Fixed;
  btVector3 x{0, 0, 0}, xPrev{0, 0, 0}, v{0, 0, 0}, w{0, 0, 0};
  btQuaternion q = btQuaternion::getIdentity(), qPrev = btQuaternion::getIdentity();
  float invMass = 0.0f;
  btMatrix3x3 invInertia = btMatrix3x3::getIdentity();  // world
  btVector3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
  btVector3 accel{0, 0, 0};  // gravity and continuous force, per unit mass
  float damp = 1.0f;         // particles' drag per substep
  bool kinematicMove = false;
  btTransform kinFrom = btTransform::getIdentity(), kinTo = btTransform::getIdentity();  // centre-of-mass frames
};

struct ChainLink {
  JointRec* joint = nullptr;
  int a = -1, b = -1;
  btVector3 ra{0, 0, 0}, rb{0, 0, 0};  // anchors in the nodes' centre-of-mass frames (zero on a particle)
  float rest = 0.0f;
};

// A shape a particle may meet in this step, and the particles near it.
struct ChainObstacle {
  const ShapeRec* shape = nullptr;
  btTransform pose = btTransform::getIdentity();  // the shape's world frame
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};              // world bounds
  btVector3 boxCentre{0, 0, 0}, boxHalf{0, 0, 0};  // a box's or hull's, in the shape's frame
};

// The two shapes' serials, lower first.
struct PairKey {
  std::uint32_t lo = 0, hi = 0;
  friend bool operator<(const PairKey& x, const PairKey& y) {
    return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi;
  }
  friend bool operator==(const PairKey& x, const PairKey& y) { return x.lo == y.lo && x.hi == y.hi; }
};

struct TrackedPair {
  PairKey key;
  PairKind kind = PairKind::Collision;
  ShapeId shapeLo = 0, shapeHi = 0;
  BodyId bodyLo = 0, bodyHi = 0;
};

// One contact point of a pair seen in one substep.
struct PairObservation {
  PairKey key;
  PairKind kind = PairKind::Collision;
  ShapeId shapeLo = 0, shapeHi = 0;
  BodyId bodyLo = 0, bodyHi = 0;
  int substep = 0;
  std::uint32_t seq = 0;      // order of gathering within the step
  ContactPoint point;         // normal from hi towards lo
  Vector3 relativeVelocity;   // hi minus lo, before the substep
};

class DebugDrawer;

struct PhysicsWorld::Impl {
  WorldSettings settings;
  std::array<std::uint32_t, 32> layerMasks{};  // layer -> layers it collides with
  bool queriesHitTriggers = true;

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btOverlapFilterCallback> pairFilter;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  Slots<BodyRec> bodies;
  Slots<ShapeRec> shapes;
  Slots<JointRec> joints;
  std::vector<BodyRec*> bodyOrder;    // every body, by serial
  std::vector<JointRec*> jointOrder;  // every joint, by serial
  std::uint32_t nextSerial = 1;
  bool anyBodyDirty = false;
  bool anyJointDirty = false;
  std::vector<BodyRec*> moving;  // kinematic and dynamic bodies, by serial
  bool movingDirty = true;

  // chain solver (WorldChains.cpp)
  bool chainsDirty = true;
  std::vector<ChainNode> chainNodes;
  std::vector<ChainLink> chainLinks;
  std::vector<ChainObstacle> chainObstacles;
  std::vector<std::uint32_t> chainNear;       // per particle node: obstacle indices ...
  std::vector<std::uint32_t> chainNearStart;  // ... from here (node count + 1 entries)
  int chainQuietSteps = 0;  // steps every chain node has been at rest
  bool chainsAsleep = false;
  btVector3 chainLo{0, 0, 0}, chainHi{0, 0, 0};  // the particles' bounds when they fell asleep
  std::uint32_t chainLayers = 0;                  // the layers their shapes meet

  std::uint64_t stepCount = 0;
  std::uint64_t substepCount = 0;
  double solverSeconds = 0.0;  // inside stepSimulation and the chain solve, wall clock
  double stepSeconds = 0.0;    // inside Step(), wall clock
  float accumulator = 0.0f;

  std::vector<TrackedPair> touching;         // sorted by key, as of the last step
  std::vector<TrackedPair> touchingNext;     // the next step's, built beside it
  std::vector<PairObservation> observed;     // gathered during a step
  struct CurrentPair {
    TrackedPair pair;
    Vector3 relativeVelocity;
    std::size_t firstObs = 0, obsCount = 0;  // observations of the latest substep
  };
  std::vector<CurrentPair> current;          // FinishContacts' scratch
  std::vector<PairEvent> events;
  std::vector<ContactPoint> eventPoints;

  LineSink lineSink;
  bool drawCasts = false;
  std::unique_ptr<DebugDrawer> drawer;

  explicit Impl(const WorldSettings& s);
  ~Impl();

  // bodies and shapes (WorldBodies.cpp)
  BodyRec* FindBody(BodyId id) const { return bodies.Find(id); }
  ShapeRec* FindShape(ShapeId id) const { return shapes.Find(id); }
  JointRec* FindJoint(JointId id) const { return joints.Find(id); }
  void RebuildBody(BodyRec& b);
  void AddToWorld(BodyRec& b);
  void RemoveFromWorld(BodyRec& b);
  void ApplyType(BodyRec& b);
  void ApplyMass(BodyRec& b);
  void ApplyDamping(BodyRec& b);
  void ApplyGravity(BodyRec& b);
  void SetObjectPose(BodyRec& b, const btTransform& objectPose, bool keepVelocity);
  void ApplyPending(BodyRec& b);
  void SyncTriggerProxy(BodyRec& b);
  void MarkBodyDirty(BodyRec& b);
  void Flush();  // rebuilds dirty bodies and joints
  void RefreshFilters();
  void ForgetPairsOf(ShapeId shape);
  void ForgetPairsOfBody(const BodyRec& b);

  // joints (WorldJoints.cpp)
  void BuildJoint(JointRec& j);
  void ReleaseJoint(JointRec& j);
  void DetachJoint(JointRec& j);
  bool Linked(const BodyRec* x, const BodyRec* y) const;

  // chains (WorldChains.cpp)
  bool IsBallJoint(const JointDesc& d) const;
  bool QualifiesAsParticle(const BodyRec& b) const;
  void ClassifyChains();  // particles and chain links, after bodies and joints changed
  float ChainLinkSpan(const JointRec& j) const;
  void BuildChainLink(JointRec& j);
  void RebuildChainLists();
  void StepChains(float dt);
  void RefreshParticleBounds();  // before each of the world's substeps
  float ChainLinkError(const JointRec& j) const;

  // stepping and contacts (PhysicsWorld.cpp, WorldContacts.cpp)
  void Substep(int index, float dt);
  void GatherContacts(int substep);
  void FinishContacts();

  // queries (WorldQueries.cpp)
  bool HitTriggers(const QueryFilter& f) const {
    return f.triggers == TriggerQuery::UseGlobal ? queriesHitTriggers
                                                 : f.triggers == TriggerQuery::Collide;
  }
  float ClipToWorld(const btVector3& from, const btVector3& dir, float maxDistance,
                    float radius) const;
  void OverlapShapes(const btCollisionShape& shape, const btTransform& at,
                     const QueryFilter& filter, std::vector<ShapeRec*>& out) const;
  bool Sweep(const btConvexShape& shape, const btTransform& from, const btVector3& dir,
             float maxDistance, const QueryFilter& filter, QueryHit* hit,
             std::vector<QueryHit>* all) const;
  // Bullet's convexSweepTest, with spheres met in closed form (WorldSweeps.cpp).
  void ConvexSweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                   btCollisionWorld::ConvexResultCallback& cb) const;
  void DrawLine(const btVector3& a, const btVector3& b, const btVector3& color) const;
};

// The tag every Bullet object of ours carries as its user pointer.
inline Proxy* ProxyOf(const btCollisionObject* o) {
  return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
}

std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& d);
float ShapeVolume(const ShapeDesc& d);
float CombineValues(float a, float b, Combine ca, Combine cb);

}  // namespace hw::phys
