#pragma once
// A Bullet-backed rigid-body world behind opaque ids. Knows nothing of game objects: the
// component layer maps its objects onto bodies, shapes and joints.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "physics/bullet/WorldTypes.h"

namespace hw::phys {

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- settings -------------------------------------------------------------------------
  const WorldSettings& Settings() const;
  void SetSettings(const WorldSettings& settings);
  void SetGravity(Vector3 gravity);
  void SetLayersCollide(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;
  void SetQueriesHitTriggers(bool hit);
  bool QueriesHitTriggers() const;

  // --- bodies -----------------------------------------------------------------------------
  BodyId CreateBody(const BodyDesc& desc);
  void DestroyBody(BodyId body);  // also destroys its shapes and its joints
  bool IsBody(BodyId body) const;
  BodyType GetType(BodyId body) const;
  void SetType(BodyId body, BodyType type);
  void SetMass(BodyId body, float mass);
  void SetDrag(BodyId body, float drag, float angularDrag);
  void SetUseGravity(BodyId body, bool use);
  void SetFreeze(BodyId body, std::uint32_t freezeBits);
  void SetInertiaScale(BodyId body, float scale);
  void SetMaxAngularVelocity(BodyId body, float maxRadPerSecond);
  const BodyDesc& GetDesc(BodyId body) const;

  Pose GetPose(BodyId body) const;
  void SetPose(BodyId body, const Pose& pose);         // teleport; keeps velocities
  void MoveKinematic(BodyId body, const Pose& target);  // reached at the end of the next step
  Vector3 GetVelocity(BodyId body) const;
  void SetVelocity(BodyId body, Vector3 v);
  Vector3 GetAngularVelocity(BodyId body) const;
  void SetAngularVelocity(BodyId body, Vector3 w);
  void AddForce(BodyId body, Vector3 force, ForceKind kind);
  void AddForceAtPosition(BodyId body, Vector3 force, Vector3 worldPoint, ForceKind kind);
  void AddTorque(BodyId body, Vector3 torque, ForceKind kind);
  Vector3 WorldCenterOfMass(BodyId body) const;
  bool IsSleeping(BodyId body) const;
  void WakeUp(BodyId body);

  // --- shapes -----------------------------------------------------------------------------
  ShapeId AddShape(BodyId body, const ShapeDesc& desc);
  void UpdateShape(ShapeId shape, const ShapeDesc& desc);
  void SetShapeEnabled(ShapeId shape, bool enabled);
  void RemoveShape(ShapeId shape);
  bool IsShape(ShapeId shape) const;
  BodyId ShapeBody(ShapeId shape) const;
  const ShapeDesc& GetShapeDesc(ShapeId shape) const;

  // --- joints -----------------------------------------------------------------------------
  // Built lazily at the next step or query, from the poses the bodies have then; the
  // automatic connected anchor and the rest orientation are fixed at that moment.
  JointId CreateJoint(const JointDesc& desc);
  void UpdateJoint(JointId joint, const JointDesc& desc);  // re-anchors at the current poses
  void DestroyJoint(JointId joint);
  bool IsJoint(JointId joint) const;
  // Position error of the joint's anchors in world units (0 when the joint is not built yet).
  float JointError(JointId joint) const;

  // --- stepping ---------------------------------------------------------------------------
  // One fixed step (Settings().substeps solver steps); afterwards Events() lists the pairs.
  void Step();
  // Runs as many fixed steps as frameDelta accumulates, at most maxStepsPerFrame (the rest
  // of the backlog is dropped). Calls onStep after each one. Returns the steps taken.
  int Advance(float frameDelta, const std::function<void()>& onStep = {});
  std::uint64_t StepCount() const;
  // Wall-clock seconds spent inside the solvers since the world was made (Bullet's own stepping and
  // the rope chains): the floor under everything the layers above add (benchmarks read it; it
  // costs two clock reads a substep).
  double SolverSeconds() const;
  // Wall-clock seconds inside Step() as a whole: the solvers and the world's own book-keeping
  // around them (rebuilds, kinematic moves, contact pairs and their messages).
  double StepSeconds() const;

  const std::vector<PairEvent>& Events() const;
  const std::vector<ContactPoint>& EventPoints() const;

  // --- queries ------------------------------------------------------------------------------
  // maxDistance may be infinite. Directions need not be normalised (zero direction: no hit).
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
               QueryHit* hit) const;
  void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                  std::vector<QueryHit>& hits) const;
  // Sweeps ignore shapes the swept volume already overlaps at its start.
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                  const QueryFilter& filter, QueryHit* hit) const;
  bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
               float maxDistance, const QueryFilter& filter, QueryHit* hit) const;
  // Every shape along the sweep, nearest first; shapes overlapping the start sphere come
  // first, at distance 0 with point (0, 0, 0) and the normal opposite to the sweep.
  void SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                     const QueryFilter& filter, std::vector<QueryHit>& hits) const;
  void OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                     std::vector<ShapeId>& shapes) const;

  // --- debug drawing --------------------------------------------------------------------------
  using LineSink = std::function<void(Vector3 from, Vector3 to, Vector3 color)>;
  void SetDebugLineSink(LineSink sink);
  void SetDrawCasts(bool on);  // casts draw their path through the sink as they run
  void DebugDrawShapes() const;  // every enabled shape, one colour per body type

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace hw::phys
