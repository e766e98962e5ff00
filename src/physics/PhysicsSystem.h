#pragma once
// The engine system behind the physics components: keeps one PhysicsWorld in step with the
// scene (bodies, colliders, joints, poses), steps it in the fixed phase and delivers contact and
// trigger messages after every step.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "physics/Collision.h"
#include "physics/Physics.h"
#include "physics/bullet/PhysicsWorld.h"

class Collider;
class Joint;
class Rigidbody;

class PhysicsSystem final : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The system of the running world (null while none exists).
  static PhysicsSystem* Current();

  void OnFrameStart() override;
  void OnFixedStep(float fixedDeltaTime) override;

  hw::phys::PhysicsWorld& world() { return world_; }

  void Register(Rigidbody* rb);
  void Unregister(Rigidbody* rb);
  void Register(Collider* c);
  void Unregister(Collider* c);
  void Register(Joint* j);
  void Unregister(Joint* j);
  void MarkPending() { pending_ = true; }
  void MarkJointsDirty() { jointsDirty_ = true; }

  // Brings new or changed colliders and joints into the world (not poses: queries see where
  // the last step left things).
  void PrepareForQuery();
  Collider* ColliderOf(std::uint32_t shape) const;

  // Throws LoadError; see Physics::LoadSettings.
  void LoadSettings();

  // Debug lines outlive worlds: the next system picks them up too.
  static inline Physics::LineSink debugLineSink;
  static inline bool debugDrawCasts = false;
  void ApplyDebugLines();

 private:
  void EnsureSettings();
  void Sync();
  void SyncBodies();
  void SyncColliders();
  void SyncJoints();
  void ResolveCollider(Collider* c);
  // Trigger flag, layer and material, and where a static collider's own body is; hands the
  // shape to the world if they or what the caller found (`changed`) differ.
  void SyncColliderSettings(Collider* c, const Transform* t, bool changed);
  void AttachCollider(Collider* c, Rigidbody* owner);
  void DetachCollider(Collider* c);
  hw::phys::Pose PlaceOnBody(const Collider* c, const hw::phys::Pose& centre) const;
  void WriteBack();
  void Dispatch();
  Rigidbody* OwnerOf(const Collider* c) const;
  void SetColliderOf(std::uint32_t shape, Collider* c);
  void ForgetColliderOf(std::uint32_t shape, const Collider* c);

  hw::phys::PhysicsWorld world_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Joint*> joints_;
  std::unordered_map<const GameObject*, Rigidbody*> bodyOfObject_;
  std::vector<Collider*> colliderOfShape_;  // by the shape's slot in the world
  bool topologyDirty_ = true;  // bodies came or went: colliders look for their owner again
  bool pending_ = true;
  bool jointsDirty_ = true;    // a joint, its settings or a body came or went
  bool settingsTried_ = false;
  Vector3 appliedGravity_;
  std::vector<char> awakeBefore_;  // per body in bodies_, at the start of the step
  std::vector<std::pair<int, std::size_t>> writeOrder_;  // WriteBack's (depth, body) list
  std::vector<std::pair<int, std::size_t>> sortedOrder_;  // and its scratch
  std::vector<std::size_t> depthStart_;
  // Dispatch's copies of a step's messages and scratch, kept to spare allocations each step.
  std::vector<hw::phys::PairEvent> events_;
  std::vector<hw::phys::ContactPoint> eventPoints_;
  std::vector<Ref<Component>> receivers_;
  Collision collisions_[2];
};
