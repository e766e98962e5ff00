#pragma once
// Private to src/physics/bullet: the Bullet objects behind PhysicsWorld's ids.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <array>
#include <map>
#include <memory>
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

struct ShapeRec {
  ShapeId id = 0;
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
  BodyDesc desc;
  std::vector<ShapeRec*> shapes;  // in the order they were added
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCollisionObject> trigObj;
  btEmptyShape emptyShape;
  Proxy solid, trig;
  btTransform principal = btTransform::getIdentity();  // mass frame inside the object frame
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

  btTransform ObjectPose() const { return rb->getWorldTransform() * principal.inverse(); }
  bool Moves() const { return desc.type != BodyType::Static; }
};

struct JointRec {
  JointId id = 0;
  JointDesc desc;
  BodyRec* a = nullptr;
  BodyRec* b = nullptr;  // null: the world
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  bool anchorsDirty = true;  // frames to be taken from the current poses
  bool rebuild = true;       // constraint to be recreated from the frames below
  btTransform frameInObjA, frameInObjB;  // B's is in world space when b is null
};

struct PairKey {
  ShapeId lo = 0, hi = 0;
  friend bool operator<(const PairKey& x, const PairKey& y) {
    return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi;
  }
  friend bool operator==(const PairKey& x, const PairKey& y) { return x.lo == y.lo && x.hi == y.hi; }
};

struct TrackedPair {
  PairKey key;
  PairKind kind = PairKind::Collision;
  BodyId bodyLo = 0, bodyHi = 0;
};

// One contact point of a pair seen in one substep.
struct PairObservation {
  PairKey key;
  PairKind kind = PairKind::Collision;
  BodyId bodyLo = 0, bodyHi = 0;
  int substep = 0;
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

  std::map<BodyId, std::unique_ptr<BodyRec>> bodies;
  std::map<ShapeId, std::unique_ptr<ShapeRec>> shapes;
  std::map<JointId, std::unique_ptr<JointRec>> joints;
  std::uint32_t nextId = 1;
  bool anyBodyDirty = false;
  bool anyJointDirty = false;
  std::vector<BodyRec*> moving;  // kinematic and dynamic bodies, by id
  bool movingDirty = true;

  std::uint64_t stepCount = 0;
  std::uint64_t substepCount = 0;
  double bulletSeconds = 0.0;  // inside stepSimulation, wall clock
  float accumulator = 0.0f;

  std::vector<TrackedPair> touching;         // sorted by key, as of the last step
  std::vector<PairObservation> observed;     // gathered during a step
  std::vector<PairEvent> events;
  std::vector<ContactPoint> eventPoints;

  LineSink lineSink;
  bool drawCasts = false;
  std::unique_ptr<DebugDrawer> drawer;

  explicit Impl(const WorldSettings& s);
  ~Impl();

  // bodies and shapes (WorldBodies.cpp)
  BodyRec& Body(BodyId id) const;
  ShapeRec& Shape(ShapeId id) const;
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
