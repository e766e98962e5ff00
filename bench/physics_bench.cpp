// Cost of one fixed step of the heaviest rope setup: 8 ropes of 40 segments holding a ragdolled
// body, 20 props on the ground. Measured through the component layer (what the game runs),
// through the world API underneath it, and with the same bodies and constraints built directly
// in Bullet; prints our overhead over that floor.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/ConfigurableJoint.h"
#include "physics/Physics.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace {

// Builds one planned scene in three ways and times a step of each, so the differences come from
// the layers and not from the scene. Each scene struct builds itself from MakeScene in its
// constructor, warms up, and then offers a Step that changes the pelvis mass and advances the
// simulation. RatioReporter collects the fastest time under each benchmark's name, and main
// divides by the raw Bullet one. The component scene lives in the global World, while the other
// two own their worlds.
constexpr float kFixedDt = 1.0f / 60.0f;
constexpr int kRopeLayer = 10;
// Two simulated seconds, run inside each constructor and so before any timing.
constexpr int kWarmUpSteps = 120;

// ---------------------------------------------------------------------------------------------
// The scene, described once

enum class Kind { Sphere, Box, Capsule };

// The sign of the mass picks the body type, and each of the three builders has to read it the same
// way. Layer and drag have defaults, so only the rope segments spell them out.
struct BodyPlan {
  std::string name;
  Kind kind;
  Vector3 size;  // sphere: radius in x; box: half extents; capsule: radius, total height
  Vector3 position;
  float mass;    // 0: static, < 0: kinematic
  int layer = 0;
  float drag = 0.0f;
};

// Movement is locked in every joint of the plan; only the angles differ. The body named first
// carries the joint and gives its frame.
struct JointPlan {
  int body, connected;  // indices into the bodies
  Vector3 axis;
  float swing;          // < 0: angular motion free, else each angle limited to +-swing degrees
};

struct Scene {
  std::vector<BodyPlan> bodies;
  std::vector<JointPlan> joints;
  int pelvis = 0;
};

// Gives 360 bodies (ground, 20 props, 11 ragdoll parts, 8 hooks, 320 segments) and 338 joints.
// Joints name bodies by the index that add returns, so the builders must keep their bodies in plan
// order.
Scene MakeScene() {
  Scene s;
  auto add = [&](BodyPlan b) {
    s.bodies.push_back(std::move(b));
    return static_cast<int>(s.bodies.size()) - 1;
  };
  // Half a unit thick either way around y = -0.5, so its top is at 0 and the props, centred at
  // 0.25 with that half height, rest on it.
  add({"Ground", Kind::Box, {20, 0.5f, 20}, {0, -0.5f, 0}, 0});
  // Five columns by four rows, two units apart; the integer division picks the row. Prop 7 stands
  // at x = 0, z = -1.
  for (int i = 0; i < 20; ++i)
    add({"Prop" + std::to_string(i), Kind::Box, {0.25f, 0.25f, 0.25f},
         {-4.0f + 2.0f * (i % 5), 0.25f, -3.0f + 2.0f * (i / 5)}, 1});

  // A ragdoll: pelvis, spine, head, arms and legs, limbs limited to +-40 degrees.
  const Vector3 p(0, 5, 0);
  s.pelvis = add({"Pelvis", Kind::Box, {0.15f, 0.1f, 0.08f}, p, 1});
  const int spine = add({"Spine", Kind::Box, {0.14f, 0.15f, 0.07f}, p + Vector3(0, 0.27f, 0), 1});
  const int head = add({"Head", Kind::Sphere, {0.11f, 0, 0}, p + Vector3(0, 0.55f, 0), 0.5f});
  s.joints.push_back({spine, s.pelvis, {1, 0, 0}, 30});
  s.joints.push_back({head, spine, {1, 0, 0}, 40});
  // The sign mirrors the limbs in x, so one pass builds the left and right halves.
  for (int side : {-1, 1}) {
    const int upperArm = add({"UpperArm", Kind::Capsule, {0.045f, 0.3f, 0}, p + Vector3(0.22f * side, 0.25f, 0), 0.3f});
    const int lowerArm = add({"LowerArm", Kind::Capsule, {0.04f, 0.28f, 0}, p + Vector3(0.22f * side, -0.05f, 0), 0.2f});
    const int upperLeg = add({"UpperLeg", Kind::Capsule, {0.06f, 0.4f, 0}, p + Vector3(0.09f * side, -0.32f, 0), 0.6f});
    const int lowerLeg = add({"LowerLeg", Kind::Capsule, {0.05f, 0.4f, 0}, p + Vector3(0.09f * side, -0.74f, 0), 0.4f});
    s.joints.push_back({upperArm, spine, {1, 0, 0}, 40});
    s.joints.push_back({lowerArm, upperArm, {1, 0, 0}, 40});
    s.joints.push_back({upperLeg, s.pelvis, {1, 0, 0}, 40});
    s.joints.push_back({lowerLeg, upperLeg, {1, 0, 0}, 40});
  }

  // Eight ropes from hooks in a ring above down to the pelvis.
  for (int r = 0; r < 8; ++r) {
    // Hooks are spread evenly over a full turn: rope 2 is a quarter of the way round and hangs
    // from (0, 10, 1.5).
    const float a = 6.2831853f * static_cast<float>(r) / 8.0f;
    const Vector3 hook(1.5f * std::cos(a), 10.0f, 1.5f * std::sin(a));
    int prev = add({"Hook" + std::to_string(r), Kind::Sphere, {0.05f, 0, 0}, hook, -1});
    for (int i = 1; i <= 40; ++i) {
      // Dividing by 41 leaves equal gaps at both ends: the hook is at 0, the last segment at 40/41
      // and the pelvis at 1. The gaps are about 0.127, wider than a segment's diameter of 0.1, so
      // neighbours start apart.
      const Vector3 at = Vector3::Lerp(hook, p, static_cast<float>(i) / 41.0f);
      const int seg = add({"Seg", Kind::Sphere, {0.05f, 0, 0}, at, 0.1f, kRopeLayer, 0.5f});
      s.joints.push_back({seg, prev, {0, 0, 1}, -1});
      prev = seg;
    }
    // The closing joint belongs to the pelvis, which therefore carries eight of them, one for each
    // rope.
    s.joints.push_back({s.pelvis, prev, {0, 0, 1}, -1});
  }
  return s;
}

// The hanging body's mass bobs while he hangs, as in the game, which keeps everything awake.
float WobbleMass(int step) {
  // A triangle wave with a period of 24 steps: mass 1.0 at step 0, 0.9 at step 12 and 1.0 again at
  // step 24.
  const float t = static_cast<float>(step) * kFixedDt * 5.0f;
  const float p = std::abs(std::fmod(t, 2.0f) - 1.0f);
  return 0.9f + 0.1f * p;
}

// ---------------------------------------------------------------------------------------------
// Through the components

struct ComponentScene {
  // In plan order, with null for a static body, so that joint indices still fit.
  std::vector<Rigidbody*> bodies;
  Rigidbody* pelvis = nullptr;
  int step = 0;

  ComponentScene() {
    World::Reset();
    Layers::SetName(kRopeLayer, "Rope");
    // Rope segments do not collide with each other, whether in the same rope or in another.
    Physics::IgnoreLayerCollision(kRopeLayer, kRopeLayer);
    const Scene s = MakeScene();
    for (const BodyPlan& b : s.bodies) {
      GameObject* go = GameObject::Create(b.name);
      go->layer = b.layer;
      go->transform()->SetPosition(b.position);
      Rigidbody* rb = nullptr;
      // A mass of 0 means no Rigidbody at all: the ground is a collider alone. Joints must not be
      // carried by such an entry, since its null pointer is dereferenced below.
      if (b.mass != 0.0f) {
        rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(b.mass < 0.0f);
        rb->SetMass(std::abs(b.mass));
        rb->SetDrag(b.drag);
      }
      switch (b.kind) {
        case Kind::Sphere: go->AddComponent<SphereCollider>()->SetRadius(b.size.x); break;
        // The plan has half extents and the collider takes full edge lengths, so 0.25 becomes 0.5.
        case Kind::Box: go->AddComponent<BoxCollider>()->SetSize(b.size * 2.0f); break;
        case Kind::Capsule: {
          auto* c = go->AddComponent<CapsuleCollider>();
          c->SetRadius(b.size.x);
          c->SetHeight(b.size.y);
          break;
        }
      }
      bodies.push_back(rb);
    }
    for (const JointPlan& j : s.joints) {
      auto* joint = bodies[j.body]->gameObject()->AddComponent<ConfigurableJoint>();
      joint->SetAxis(j.axis);
      joint->SetXMotion(ConfigurableJointMotion::Locked);
      joint->SetYMotion(ConfigurableJointMotion::Locked);
      joint->SetZMotion(ConfigurableJointMotion::Locked);
      if (j.swing >= 0.0f) {
        // Runs the three setters through member pointers. A joint with negative swing skips this
        // and keeps the component's default angular motion.
        for (auto set : {&ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion,
                         &ConfigurableJoint::SetAngularZMotion})
          (joint->*set)(ConfigurableJointMotion::Limited);
        // The x axis takes a separate lower and upper limit, while y and z take one size for both
        // directions.
        joint->SetLowAngularXLimit({-j.swing});
        joint->SetHighAngularXLimit({j.swing});
        joint->SetAngularYLimit({j.swing});
        joint->SetAngularZLimit({j.swing});
      }
      joint->SetConnectedBody(bodies[j.connected]);
    }
    pelvis = bodies[s.pelvis];
    // Uses the same Step as the timed loop, so timing begins at step 120 of the mass wave.
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }
  ~ComponentScene() { World::Reset(); }

  void Step() {
    pelvis->SetMass(WobbleMass(step++));
    // Calls the physics system directly, which keeps the rest of a World frame out of the
    // measurement.
    PhysicsSystem::Current()->OnFixedStep(kFixedDt);
  }
};

// ---------------------------------------------------------------------------------------------
// Through the world API

struct WorldScene {
  hw::phys::PhysicsWorld world;
  hw::phys::BodyId pelvis = 0;
  int step = 0;

  WorldScene() {
    using namespace hw::phys;
    // The rule is set on this world itself; the component scene sets its own through Physics.
    world.SetLayersCollide(kRopeLayer, kRopeLayer, false);
    const Scene s = MakeScene();
    std::vector<BodyId> ids;
    for (const BodyPlan& b : s.bodies) {
      BodyDesc d;
      // Zero is static, negative kinematic, positive dynamic; the mass is then passed on without
      // its sign.
      d.type = b.mass == 0.0f ? BodyType::Static : b.mass < 0.0f ? BodyType::Kinematic : BodyType::Dynamic;
      d.pose.position = b.position;
      d.mass = std::abs(b.mass);
      d.drag = b.drag;
      const BodyId id = world.CreateBody(d);
      ShapeDesc sh;
      sh.layer = b.layer;
      sh.kind = b.kind == Kind::Sphere ? ShapeKind::Sphere : b.kind == Kind::Box ? ShapeKind::Box : ShapeKind::Capsule;
      // All size fields are filled from the same vector, and the kind decides which of them have a
      // meaning: radius and height overlap with the box's half extents.
      sh.radius = b.size.x;
      sh.halfExtents = b.size;
      sh.height = b.size.y;
      world.AddShape(id, sh);
      ids.push_back(id);
    }
    for (const JointPlan& j : s.joints) {
      JointDesc d;
      d.body = ids[j.body];
      d.connected = ids[j.connected];
      d.axis = j.axis;
      // The loop variable is a reference, so this writes into the description itself. The angular
      // entries keep their defaults unless the plan gives a swing.
      for (Motion& m : d.linear) m = Motion::Locked;
      if (j.swing >= 0.0f) {
        for (Motion& m : d.angular) m = Motion::Limited;
        d.lowAngularXLimit = -j.swing;
        d.highAngularXLimit = d.angularYLimit = d.angularZLimit = j.swing;
      }
      world.CreateJoint(d);
    }
    // The ids were stored in plan order, so the plan's pelvis index fits here too.
    pelvis = ids[s.pelvis];
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }

  void Step() {
    world.SetMass(pelvis, WobbleMass(step++));
    world.Step();
  }
};

// ---------------------------------------------------------------------------------------------
// Straight Bullet, same shapes, masses, constraints and solver settings

struct BulletScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Points to the four members above, which must therefore be built before it and outlive it.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
  btRigidBody* pelvis = nullptr;
  int step = 0;
  int substeps = 4;

  BulletScene() {
    const hw::phys::WorldSettings settings;  // the same tuning as ours
    substeps = settings.substeps;
    world.getSolverInfo().m_numIterations = settings.solverIterations;
    world.setGravity(btVector3(0, -9.81f, 0));
    const Scene s = MakeScene();
    for (const BodyPlan& b : s.bodies) {
      std::unique_ptr<btCollisionShape> shape;
      switch (b.kind) {
        case Kind::Sphere: shape = std::make_unique<btSphereShape>(b.size.x); break;
        case Kind::Box: shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z)); break;
        // Bullet counts only the straight part between the caps: an upper arm 0.3 long with radius
        // 0.045 gets 0.21.
        case Kind::Capsule: shape = std::make_unique<btCapsuleShape>(b.size.x, b.size.y - 2.0f * b.size.x); break;
      }
      // The ground (0) and the hooks (-1) both end up with mass 0, static to Bullet, as nothing
      // here moves them.
      const float mass = b.mass > 0.0f ? b.mass : 0.0f;
      btVector3 inertia(0, 0, 0);
      if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape.get(), inertia);
      ci.m_startWorldTransform.setOrigin(btVector3(b.position.x, b.position.y, b.position.z));
      auto body = std::make_unique<btRigidBody>(ci);
      // Turns drag into Bullet's damping, which is applied as (1 - d)^t. Over a full fixed step
      // the speed is divided by 1 + dt * drag, however many substeps there are.
      const float d = 1.0f - std::pow(1.0f + kFixedDt * b.drag, -1.0f / kFixedDt);
      // The plan has no angular drag, so the same 0.05 is used for every body.
      body->setDamping(b.drag > 0.0f ? d : 0.0f, 1.0f - std::pow(1.0f + kFixedDt * 0.05f, -1.0f / kFixedDt));
      body->setSleepingThresholds(settings.sleepLinear, settings.sleepAngular);
      // Two groups are enough: ropes are in group 2 and leave that bit out of their mask, so they
      // miss each other but still meet everything in group 1.
      const int group = b.layer == kRopeLayer ? 2 : 1;
      world.addRigidBody(body.get(), group, group == 2 ? ~2 : ~0);
      bodies.push_back(std::move(body));
      shapes.push_back(std::move(shape));
    }
    for (const JointPlan& j : s.joints) {
      btRigidBody& a = *bodies[j.body];
      btRigidBody& b = *bodies[j.connected];
      // Joint frame on A at its origin, along the axis; B's frame matches it where they stand.
      const btVector3 x = btVector3(j.axis.x, j.axis.y, j.axis.z).normalized();
      // Starts from a helper that is not near the axis and removes its part along x. For the
      // ragdoll's axis (1, 0, 0) the frame is the identity; for the ropes' (0, 0, 1) it is y = (0,
      // 1, 0), z = (-1, 0, 0).
      btVector3 y = (std::abs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1));
      y = (y - x * x.dot(y)).normalized();
      const btVector3 z = x.cross(y);
      const btTransform frameA(btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()));
      // Carries A's joint frame through the world into B's space, so the two agree at the start
      // and no joint begins with an error to correct.
      const btTransform frameB = b.getWorldTransform().inverse() * a.getWorldTransform() * frameA;
      auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB, RO_XYZ);
      for (int i = 0; i < 3; ++i) c->setLimit(i, 0, 0);
      const float swing = j.swing * 3.14159265f / 180.0f;
      for (int i = 3; i < 6; ++i) {
        // A lower limit below the upper one bounds the angle, here to 40 degrees or about 0.698
        // radians for the limbs; 1 and -1, the wrong way round, leave it free.
        if (j.swing >= 0.0f)
          c->setLimit(i, -swing, swing);
        else
          c->setLimit(i, 1, -1);
      }
      for (int i = 0; i < 6; ++i) c->setParam(BT_CONSTRAINT_STOP_ERP, settings.jointErp, i);
      // True stops the two linked bodies from colliding, which matters for the ragdoll, whose
      // neighbouring parts touch or overlap at their joints.
      world.addConstraint(c.get(), true);
      joints.push_back(std::move(c));
    }
    // The body sits on the heap, so this pointer does not depend on the vector's own storage.
    pelvis = bodies[s.pelvis].get();
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }

  ~BulletScene() {
    // Constraints go before the bodies they refer to, and both go before the vectors free them,
    // which happens ahead of the world's destructor.
    for (auto& c : joints) world.removeConstraint(c.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  void Step() {
    btVector3 inertia;
    const float mass = WobbleMass(step++);
    // Inertia depends on mass, so it is worked out again on every step and set together with it;
    // gravity, a force in Bullet, follows the new mass.
    pelvis->getCollisionShape()->calculateLocalInertia(mass, inertia);
    pelvis->setMassProps(mass, inertia);
    pelvis->setGravity(btVector3(0, -9.81f, 0));
    pelvis->activate(true);
    // A substep limit of 0 makes each call advance exactly its share of the fixed step, with
    // nothing carried over to the next.
    for (int i = 0; i < substeps; ++i) world.stepSimulation(kFixedDt / static_cast<float>(substeps), 0);
  }
};

void BM_ComponentLayer(benchmark::State& state) {
  // Built outside the timed loop, so neither construction nor warm-up is counted.
  ComponentScene scene;
  for (auto _ : state) scene.Step();
}
// Five repetitions give RatioReporter several times to choose the fastest from.
BENCHMARK(BM_ComponentLayer)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_WorldLayer(benchmark::State& state) {
  WorldScene scene;
  for (auto _ : state) scene.Step();
}
BENCHMARK(BM_WorldLayer)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_RawBullet(benchmark::State& state) {
  BulletScene scene;
  for (auto _ : state) scene.Step();
}
BENCHMARK(BM_RawBullet)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Keeps each benchmark's fastest repetition (the least disturbed by other work on the machine)
// so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // Repetitions also produce mean, median and deviation rows; these are skipped so that only
      // measured runs compete for the minimum.
      if (r.run_type != Run::RT_Iteration) continue;
      // The bare function name, without the repetition suffix, is what main looks up later.
      const std::string name = r.run_name.function_name;
      auto it = times.find(name);
      if (it == times.end() || r.GetAdjustedRealTime() < it->second) times[name] = r.GetAdjustedRealTime();
    }
    // The base class still prints the usual table.
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times;
  auto at = [&](const char* name) {
    auto it = t.find(name);
    // A benchmark left out by a filter reads as 0, which the checks below take as not measured: no
    // division by it and no line printed.
    return it == t.end() ? 0.0 : it->second;
  };
  const double raw = at("BM_RawBullet"), world = at("BM_WorldLayer"), comp = at("BM_ComponentLayer");
  if (raw > 0.0) {
    std::printf("fastest of the repetitions:\n");
    if (comp > 0.0)
      std::printf("component layer / raw Bullet: %.2f (%.0f us vs %.0f us per fixed step)\n", comp / raw, comp, raw);
    if (world > 0.0)
      std::printf("world layer / raw Bullet:     %.2f (%.0f us vs %.0f us per fixed step)\n", world / raw, world, raw);
  }
  benchmark::Shutdown();
  return 0;
}
