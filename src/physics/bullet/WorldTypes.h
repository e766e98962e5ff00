#pragma once
// Plain data exchanged with PhysicsWorld. No Bullet types here: this header is safe for any layer.
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace hw::phys {

using BodyId = std::uint32_t;   // 0 is "no body" (and, for a joint's partner, the world)
using ShapeId = std::uint32_t;  // 0 is "no shape"
using JointId = std::uint32_t;  // 0 is "no joint"

// Ids are dense handles: the low bits of a live id are its slot + 1 (slots are reused, the high
// bits tell the generations apart), so callers may keep their own tables by slot.
constexpr int kHandleSlotBits = 20;
inline std::uint32_t HandleSlot(std::uint32_t id) { return (id & ((1u << kHandleSlotBits) - 1)) - 1; }

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

enum class BodyType : std::uint8_t {
  Static,     // no rigid body: never moves by itself, teleported when its object moves
  Kinematic,  // moved by code, pushes dynamic bodies
  Dynamic,
};

// Freeze bits, same values as the component API's constraints.
enum FreezeBits : std::uint32_t {
  kFreezePosX = 2,
  kFreezePosY = 4,
  kFreezePosZ = 8,
  kFreezeRotX = 16,
  kFreezeRotY = 32,
  kFreezeRotZ = 64,
};

enum class ForceKind : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

// Same order as the usual engines' priority: when two materials disagree, the larger wins.
enum class Combine : std::uint8_t { Average, Minimum, Multiply, Maximum };

struct Material {
  float friction = 0.6f;
  float bounciness = 0.0f;
  Combine frictionCombine = Combine::Average;
  Combine bounceCombine = Combine::Average;
};

enum class ShapeKind : std::uint8_t { Sphere, Box, Capsule, ConvexHull };

// Sizes are final world sizes: the caller bakes object scale in.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Sphere;
  Pose local;                    // relative to the body's own object frame
  float radius = 0.5f;           // sphere, capsule
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float height = 2.0f;           // capsule, end to end including both caps
  int axis = 1;                  // capsule direction: 0 x, 1 y, 2 z
  std::vector<Vector3> points;   // convex hull, in the shape's local frame
  bool trigger = false;
  int layer = 0;                 // 0..31
  Material material;
};

struct BodyDesc {
  BodyType type = BodyType::Dynamic;
  Pose pose;                 // pose of the body's object
  float mass = 1.0f;
  float drag = 0.0f;         // linear, as v *= 1 / (1 + dt * drag) per step
  float angularDrag = 0.05f;
  bool useGravity = true;
  std::uint32_t freeze = 0;  // FreezeBits
  float inertiaScale = 1.0f; // multiplies the inertia computed from the shapes
  float maxAngularVelocity = 7.0f;  // rad/s; <= 0 disables the clamp
};

enum class Motion : std::uint8_t { Locked, Limited, Free };

struct Drive {
  float spring = 0.0f;  // N/m or N*m/rad
  float damper = 0.0f;
  bool active() const { return spring > 0.0f || damper > 0.0f; }
};

// A configurable joint. The joint frame on `body` is (anchor; axis, secondaryAxis, their cross).
// Hinges are configurable joints with linear and two angular motions locked.
struct JointDesc {
  BodyId body = 0;
  BodyId connected = 0;  // 0: the world, at the pose the joint has when it is built
  Vector3 anchor;        // in body's object frame
  Vector3 axis{1.0f, 0.0f, 0.0f};
  Vector3 secondaryAxis{0.0f, 1.0f, 0.0f};
  bool autoConfigureConnectedAnchor = true;
  Vector3 connectedAnchor;  // in connected's object frame (world when no connected body)
  Motion linear[3] = {Motion::Free, Motion::Free, Motion::Free};
  Motion angular[3] = {Motion::Free, Motion::Free, Motion::Free};
  float linearLimit = 0.0f;        // half range of every limited linear axis
  float lowAngularXLimit = 0.0f;   // degrees
  float highAngularXLimit = 0.0f;
  float angularYLimit = 0.0f;      // symmetric, degrees (below 90)
  float angularZLimit = 0.0f;
  float linearLimitBounce = 0.0f;  // 0..1, how much a limit throws back
  float angularLimitBounce[3] = {0.0f, 0.0f, 0.0f};
  Drive linearDrive[3];
  Drive angularDrive[3];
  Vector3 targetPosition;          // drive targets, joint frame
  Vector3 targetAngles;            // degrees about the joint's x, y, z
  bool enableCollision = false;
};

enum class PairKind : std::uint8_t { Collision, Trigger };
enum class PairPhase : std::uint8_t { Enter, Stay, Exit };

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // points from shape B towards shape A
  float separation = 0.0f;
};

// One pair of shapes. Only pairs the messaging rules allow are reported: a trigger pair needs a
// kinematic or dynamic body on one side, a collision pair a dynamic one.
struct PairEvent {
  PairKind kind = PairKind::Collision;
  PairPhase phase = PairPhase::Enter;
  ShapeId shapeA = 0, shapeB = 0;
  BodyId bodyA = 0, bodyB = 0;
  Vector3 relativeVelocity;  // velocity of B minus velocity of A, before the step that touched
  std::uint32_t firstPoint = 0, pointCount = 0;  // into PhysicsWorld::EventPoints()
};

enum class TriggerQuery : std::uint8_t { UseGlobal, Ignore, Collide };

struct QueryFilter {
  std::uint32_t layerMask = 0xFFFFFFFFu;
  TriggerQuery triggers = TriggerQuery::UseGlobal;
};

struct QueryHit {
  ShapeId shape = 0;
  BodyId body = 0;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
};

// Rope tuning, measured with chains of 0.05 m spheres 0.12 m apart (0.1 kg unless noted) under
// a 1 kg box at 60 Hz; stretch = summed joint gaps / chain length, peak over the run:
//   plain Bullet (1 substep, 10 iterations, joint ERP 0.2): 30 links 46 %.
//   1 substep, ERP 0.8: 30 links 13 %, still bouncing after 9 s.
//   4 substeps (240 Hz), 10 iterations, ERP 0.8: 30 links 0.8 %, but 60 links of 0.05 kg under
//     2 kg bounce on their own stretch for 12 s (joint rows get no warm start in Bullet).
//   4 substeps, 20 iterations, ERP 0.8 (chosen): 10 links 0.19 %, 30 links 0.38 % (asleep at
//     2.5 s), 60 links 0.66 % (4 s), 60 links of 0.05 kg under 2 kg 1.2 % (6 s); dropped from
//     horizontal, 30 links peak 1.1 %, 60 links 2.5 %. 8 ropes x 40 links awake: 2.6 ms a step.
//   Ten times the segment inertia changes nothing measurable once substepped.
// In the shipped levels (boy of 0.9-1 kg, one to three ropes) the ropes carrying him peak at
// 0.4-4.4 % (mean 0.2-1.7 %) while he hangs; docs/ropes.md has the figures and other settings.
struct WorldSettings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  float fixedDeltaTime = 1.0f / 60.0f;
  int substeps = 4;            // solver steps per fixed step
  int solverIterations = 20;
  int maxStepsPerFrame = 5;    // catch-up bound of Advance()
  float jointErp = 0.8f;       // share of a joint's position error corrected per substep
  float sleepLinear = 0.05f;   // m/s below which a body may fall asleep
  float sleepAngular = 0.05f;  // rad/s
  float bounceThreshold = 2.0f;  // m/s below which contacts do not bounce
  // Ropes: a dynamic body of spheres (or none) held only by ball joints (linear locked, angular
  // free, no drive) is a chain particle, and those joints are solved position-based, this many
  // substeps of one sweep a step, instead of as Bullet joints; 0 keeps them Bullet joints.
  // docs/ropes.md has the figures.
  int chainSubsteps = 0;
  float chainCompliance = 1e-8f;  // m/N of every chain link; 0 is rigid
  float chainFriction = 0.5f;     // share of a substep's sliding a touching particle loses
};

}  // namespace hw::phys
