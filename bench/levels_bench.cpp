// Per shipped level: the headless cost of one frame (simulation and game logic) while the boy
// hangs and his ropes swing, and while he runs along the route after the level's solution replay
// has cut him down; next to it, in the same run, one fixed step of the same bodies, colliders and
// joints rebuilt straight in Bullet. Each frame benchmark carries the raw step and the ratio as
// counters (so --benchmark_format=json has them), and a summary goes to stderr at the end.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runner.h"
#include "engine/scene/Loader.h"
#include "game/managers/GameManager.h"
#include "game/managers/LevelManager.h"
#include "game/player/Character.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/ConfigurableJoint.h"
#include "physics/HingeJoint.h"
#include "physics/Physics.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "platform/store/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Measures, for each level file and phase, a game frame and a bare Bullet step of the same scene.
// Both benchmarks bring a LevelSession to the phase; the raw one then copies the live physics into
// a RawBulletScene, which goes on alone after the session is gone. Their results meet in two maps
// under the same key, so a frame gets its ratio only if the raw step ran first. World, Input and
// the managers are global, so two sessions must not be alive together.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kWarmUp = 0.5;           // seconds of hanging before the swing is measured
constexpr double kGiveUp = 40.0;          // seconds an attempt may take to reach the run
constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;

const fs::path kContent = HW_DEFAULT_CONTENT_DIR;
// Solutions are looked up beside the content directory, so level01 reads
// tests/levels/level01.solution.json there.
const fs::path kReplays = kContent.parent_path() / "tests" / "levels";

enum class Phase { Swinging, Running };
const char* Name(Phase p) { return p == Phase::Swinging ? "swinging" : "running"; }

// Seconds per timed frame / raw step, by "level01/swinging", for the ratio and the summary.
std::map<std::string, double>& FrameTimes() {
  static std::map<std::string, double> t;
  return t;
}
std::map<std::string, double>& RawTimes() {
  static std::map<std::string, double> t;
  return t;
}

// ---------------------------------------------------------------------------------------------
// One attempt at a level in the game scene, as a headless replay plays it

class LevelSession {
 public:
  // Clears what an earlier session left in the global state, then installs the input before the
  // runner starts. The level list and the end-of-level handlers need the manager instances, so
  // they come after Runner::Start and before StartGame.
  LevelSession(const std::string& level, Phase phase) {
    World::Reset();
    Input::Reset();
    PlayerPrefs::UseMemory();
    // The main camera is looked up at each call, not captured, so this can be set before the scene
    // has one.
    ScriptedInput::worldToScreen = [](const Vector3& w) {
      const Vector3 s = Camera::main()->WorldToScreenPoint(w);
      return Vector2(s.x, s.y);
    };
    // Swinging: no input, he hangs for good. Running: the solution cuts him down.
    Input::SetBackend(phase == Phase::Running
                          ? ScriptedInput::FromFile((kReplays / (level + ".solution.json")).string())
                          : nullptr);
    RunOptions run;
    run.headless = true;
    Runner::Start(run);
    // Replaces the whole list with the one level being measured.
    LevelManager::Instance->levels = {Templates::LoadFile((kContent / "levels" / (level + ".json")).string())};
    LevelManager::Instance->prisonLevel.clear();
    // Either ending counts: the session only needs to know that the attempt is over.
    GameManager::Instance->OnLevelCompleted.Add([this] { ended_ = true; });
    GameManager::Instance->OnLevelFailed.Add([this] { ended_ = true; });
    World::Frame(kFrame);
    GameManager::Instance->StartGame();
    // Taken after the set-up frame and StartGame, so neither counts towards kWarmUp or kGiveUp.
    start_ = Time::unscaledTimeAsDouble;
  }
  // The scene goes first, while its input backend is still in place; clearing the backend then
  // keeps this replay out of the next session.
  ~LevelSession() {
    World::Reset();
    Input::SetBackend(nullptr);
    Input::Reset();
  }
  // The level handlers hold this, so a session has to stay where it was built. Deleting the copies
  // also keeps the compiler from declaring moves.
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  void Frame() { World::Frame(kFrame); }
  double Played() const { return Time::unscaledTimeAsDouble - start_; }
  // The boy is looked up on every call, so no pointer to him is kept across frames. Once the
  // attempt has ended the answer is false, whatever state he is still in.
  bool Running() const {
    const Character* boy = Object::FindObjectOfType<Character>();
    return !ended_ && boy && boy->currState == CharacterState::Running;
  }
  // Plays on until he runs; false if the attempt ends or drags on first.
  bool ReachRunning() {
    while (!Running()) {
      // The limit counts from the start of the attempt, not from this call: a session resumed
      // after 39 seconds has about one left.
      if (ended_ || Played() > kGiveUp) return false;
      Frame();
    }
    return true;
  }
  void WarmUp() {
    while (Played() < kWarmUp) Frame();
  }

 private:
  // Set by either handler and not cleared again, so an ended session cannot run once more;
  // BM_Frame builds a new one instead.
  bool ended_ = false;
  double start_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The live bodies, colliders and joints, rebuilt straight in Bullet with the same tuning

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
// World rotation and position only. A btTransform made this way carries no scale, which is why
// ShapeOf and AddJoint multiply sizes, centres and anchors by lossyScale themselves.
btTransform PoseOf(const Transform* t) { return btTransform(Bt(t->rotation()), Bt(t->position())); }

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// The collider's shape in its own object's frame (centre included), and that frame's offset.
std::unique_ptr<btCollisionShape> ShapeOf(const Collider* c, btTransform& local) {
  const Vector3 s = c->transform()->lossyScale();
  local.setIdentity();
  if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
    local.setOrigin(Bt(Vector3::Scale(box->center(), s)));
    // The collider stores full edge lengths and Bullet wants half extents. The absolute value
    // undoes mirrored scales: size (1, 2, 1) at scale (-2, 1, 1) gives (1, 1, 0.5).
    return std::make_unique<btBoxShape>(Bt(Vector3::Scale(box->size(), s) * 0.5f).absolute());
  }
  if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
    local.setOrigin(Bt(Vector3::Scale(sphere->center(), s)));
    // A sphere cannot stretch, so the largest absolute scale wins: radius 0.5 at scale (1, -3, 2)
    // becomes 1.5.
    return std::make_unique<btSphereShape>(sphere->radius() * std::max(MaxAbs(s.x, s.y), std::abs(s.z)));
  }
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
    local.setOrigin(Bt(Vector3::Scale(capsule->center(), s)));
    const int dir = capsule->direction();
    // Length follows the scale along the capsule's own axis, radius the larger of the two scales
    // across it.
    const float along = std::abs(dir == 0 ? s.x : dir == 1 ? s.y : s.z);
    const float across = dir == 0 ? MaxAbs(s.y, s.z) : dir == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
    const float r = capsule->radius() * across;
    // Bullet's capsule height leaves out the round caps: total height 2 with radius 0.5 gives 1.
    // When the caps alone are taller than the height, the clamp leaves a plain sphere.
    const float h = std::max(0.0f, capsule->height() * along - 2.0f * r);
    if (dir == 0) return std::make_unique<btCapsuleShapeX>(r, h);
    if (dir == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
    return std::make_unique<btCapsuleShape>(r, h);
  }
  return nullptr;  // mesh colliders: no level uses them
}

// Builds the joint's frame with x along the axis, y as the part of the secondary axis at right
// angles to it, and z completing a right-handed set. An axis of almost no length falls back to X,
// since it could not be normalized.
btMatrix3x3 JointBasis(Vector3 axis, Vector3 secondary) {
  btVector3 x = Bt(axis);
  if (x.length2() < 1e-10f) x = btVector3(1, 0, 0);
  x.normalize();
  btVector3 y = Bt(secondary);
  y -= x * x.dot(y);
  // The secondary axis is parallel to x or zero, so a helper is used: Y, or Z when x itself is
  // close to Y. The double cross product keeps the part of the helper at right angles to x; for x
  // = (0, 1, 0) that is (0, 0, 1).
  if (y.length2() < 1e-10f) y = x.cross(std::abs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1)).cross(x);
  y.normalize();
  const btVector3 z = x.cross(y);
  // The constructor takes rows, so listing x, y and z component by component puts the three axes
  // into the columns.
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// Bullet reads the mode from the two limits: equal locks the axis, lower below upper limits it,
// lower above upper frees it, hence 1 and -1. Indices 0 to 2 are linear, 3 to 5 angular, in
// radians.
void SetMotion(btGeneric6DofSpring2Constraint& c, int i, ConfigurableJointMotion m, float lo, float hi) {
  switch (m) {
    case ConfigurableJointMotion::Locked: c.setLimit(i, 0, 0); break;
    case ConfigurableJointMotion::Limited: c.setLimit(i, lo, hi); break;
    case ConfigurableJointMotion::Free: c.setLimit(i, 1, -1); break;
  }
}

// Components are read in the constructor alone, so a session must be alive then and may end
// afterwards. Step works on the Bullet objects owned here and reads nothing else but
// Physics::gravity.
class RawBulletScene {
 public:
  RawBulletScene() {
    const hw::phys::WorldSettings settings = PhysicsSystem::Current()->world().Settings();
    substeps_ = settings.substeps;
    fixed_ = settings.fixedDeltaTime;
    world_.getSolverInfo().m_numIterations = settings.solverIterations;
    // Set before any body is added, because addRigidBody passes the world's gravity on to the
    // body.
    world_.setGravity(Bt(Physics::gravity));

    std::unordered_map<const Rigidbody*, std::vector<const Collider*>> ofBody;
    std::vector<const Collider*> loose;
    for (Collider* c : Object::FindObjectsOfType<Collider>()) {
      if (!c->enabled()) continue;
      // A trigger is kept out of its body's compound even when it has a rigidbody: Bullet's
      // no-contact flag applies to a whole collision object, not to one child shape.
      if (Rigidbody* rb = c->attachedRigidbody(); rb && !c->isTrigger())
        ofBody[rb].push_back(c);
      else
        loose.push_back(c);  // static colliders and triggers
    }
    // Indexing creates an empty list for a rigidbody without colliders, so it is still added and
    // joints can find it.
    for (Rigidbody* rb : Object::FindObjectsOfType<Rigidbody>()) AddBody(rb, ofBody[rb], settings);
    for (const Collider* c : loose) AddLoose(c);
    // Joints come after all the bodies, since AddJoint looks up both ends in byComponent_.
    for (Joint* j : Object::FindObjectsOfType<Joint>())
      if (j->enabled()) AddJoint(j, settings.jointErp);
    // Stays null unless he is hanging at this moment, so a scene taken while he runs is stepped
    // without the mass change.
    if (const Character* boy = Object::FindObjectOfType<Character>();
        boy && boy->currState == CharacterState::Hanging && boy->m_Rigidbody)
      if (auto it = byComponent_.find(boy->m_Rigidbody.get()); it != byComponent_.end()) hanging_ = it->second;
  }
  ~RawBulletScene() {
    // Constraints refer to bodies, so they leave the world first. Both must be out before the
    // members are destroyed: the owning vectors are declared after world_ and therefore go before
    // it.
    for (auto& c : joints_) world_.removeConstraint(c.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  // While he hangs his mass bobs every frame, as Character::Wobble does, which keeps him and
  // his ropes awake.
  void Step() {
    if (hanging_) {
      // A triangle wave between 0.9 and 1.0. With a fixed step of 1/60 the mass is 0.9 at step 0,
      // 0.95 at step 6, 1.0 at step 12 and 0.9 again at step 24.
      const float mass = 0.9f + 0.1f * Mathf::PingPong(static_cast<float>(steps_) * fixed_ * 5.0f, 1.0f);
      btVector3 inertia(mass, mass, mass);
      // btEmptyShape cannot work out an inertia, so a body without colliders keeps the mass itself
      // on each axis.
      if (hanging_->getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
        hanging_->getCollisionShape()->calculateLocalInertia(mass, inertia);
      hanging_->setMassProps(mass, inertia);
      // Bullet holds a body's gravity as a force, which depends on its mass, so this follows
      // setMassProps.
      hanging_->setGravity(Bt(Physics::gravity));
      hanging_->activate(true);
    }
    ++steps_;
    // With 0 as the substep limit Bullet advances by exactly the time given, without saving up a
    // remainder. Four substeps of a 1/60 step are four calls of 1/240.
    for (int i = 0; i < substeps_; ++i) world_.stepSimulation(fixed_ / static_cast<float>(substeps_), 0);
  }
  int bodies() const { return static_cast<int>(bodies_.size()); }

  int joints() const { return static_cast<int>(joints_.size()); }

 private:
  // One bit per layer this layer collides with. Bullet's default filter wants each side's mask to
  // contain the other's group, which is 1 << layer here; a layer that ignores only itself has
  // every bit but its own.
  static int LayerMaskOf(int layer) {
    int mask = 0;
    for (int other = 0; other < 32; ++other)
      if (!Physics::GetIgnoreLayerCollision(layer, other)) mask |= 1 << other;
    return mask;
  }

  // Joins all of a rigidbody's colliders in one compound, since a Bullet body has a single shape,
  // then copies its mass, drag, frozen axes and current motion.
  void AddBody(Rigidbody* rb, const std::vector<const Collider*>& colliders, const hw::phys::WorldSettings& s) {
    const btTransform pose = PoseOf(rb->transform());
    auto compound = std::make_unique<btCompoundShape>();
    for (const Collider* c : colliders) {
      btTransform local;
      auto shape = ShapeOf(c, local);
      if (!shape) continue;
      // Goes from the collider's frame through the world into the body's, then adds the centre
      // offset. Without rotation, a body at x = 5, a collider at x = 6 and a centre of 0.5 put the
      // child at x = 1.5.
      compound->addChildShape(pose.inverse() * PoseOf(c->transform()) * local, shape.get());
      // The compound only points to its children, so shapes_ has to own them for as long as the
      // body lives.
      shapes_.push_back(std::move(shape));
    }
    const bool kinematic = rb->isKinematic();
    const float mass = kinematic ? 0.0f : rb->mass();
    // A body without colliders (a rope's end point) still moves, on an empty shape.
    std::unique_ptr<btCollisionShape> shape;
    btVector3 inertia(mass, mass, mass);
    if (compound->getNumChildShapes() > 0) {
      if (mass > 0) compound->calculateLocalInertia(mass, inertia);
      shape = std::move(compound);
    } else {
      shape = std::make_unique<btEmptyShape>();
    }
    // Without a motion state the body takes its pose from m_startWorldTransform, set next.
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape.get(), inertia);
    ci.m_startWorldTransform = pose;
    auto body = std::make_unique<btRigidBody>(ci);
    const float dt = fixed_;
    // Bullet multiplies velocity by (1 - d)^t over a time t. This d makes that 1 / (1 + dt * drag)
    // over a whole fixed step, however many substeps it is split into: drag 0.5 at 1/60 leaves
    // about 0.9917 of the speed.
    auto damping = [dt](float drag) { return drag > 0 ? 1.0f - std::pow(1.0f + dt * drag, -1.0f / dt) : 0.0f; };
    body->setDamping(damping(rb->drag()), damping(rb->angularDrag()));
    body->setSleepingThresholds(s.sleepLinear, s.sleepAngular);
    // Bits 2, 4 and 8 stop movement along x, y and z; 16, 32 and 64 stop rotation about them. A
    // value of 112 blocks all rotation and leaves movement free.
    const auto freeze = static_cast<int>(rb->constraints());
    body->setLinearFactor(btVector3(freeze & 2 ? 0 : 1, freeze & 4 ? 0 : 1, freeze & 8 ? 0 : 1));
    body->setAngularFactor(btVector3(freeze & 16 ? 0 : 1, freeze & 32 ? 0 : 1, freeze & 64 ? 0 : 1));
    if (kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->forceActivationState(ISLAND_SLEEPING);
    } else {
      body->setLinearVelocity(Bt(rb->velocity()));
      body->setAngularVelocity(Bt(rb->angularVelocity()));
      if (rb->IsSleeping()) body->forceActivationState(ISLAND_SLEEPING);  // as it is in the game
    }
    // Bullet filters whole bodies, not child shapes, so the first collider's layer stands for all
    // of them; the rigidbody's own object is used when there are none.
    const int layer = colliders.empty() ? rb->gameObject()->layer : colliders.front()->gameObject()->layer;
    world_.addRigidBody(body.get(), 1 << layer, LayerMaskOf(layer));
    byComponent_[rb] = body.get();
    bodies_.push_back(std::move(body));
    shapes_.push_back(std::move(shape));
  }

  // Makes a body of mass 0, which Bullet treats as static. With one shape there is no compound, so
  // the centre offset goes straight into the body's pose.
  void AddLoose(const Collider* c) {
    btTransform local;
    auto shape = ShapeOf(c, local);
    if (!shape) return;
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape.get());
    ci.m_startWorldTransform = PoseOf(c->transform()) * local;
    auto body = std::make_unique<btRigidBody>(ci);
    if (c->isTrigger()) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const int layer = c->gameObject()->layer;
    world_.addRigidBody(body.get(), 1 << layer, LayerMaskOf(layer));
    bodies_.push_back(std::move(body));
    shapes_.push_back(std::move(shape));
  }

  // Drops the joint if its own body or a named connected body was not rebuilt. A joint that names
  // no connected body is tied to the world instead.
  void AddJoint(const Joint* j, float erp) {
    Rigidbody* own = j->GetComponent<Rigidbody>();
    auto a = byComponent_.find(own);
    if (a == byComponent_.end()) return;
    btRigidBody* b = nullptr;
    if (Rigidbody* other = j->connectedBody()) {
      auto it = byComponent_.find(other);
      if (it == byComponent_.end()) return;
      b = it->second;
    }
    const auto* cj = dynamic_cast<const ConfigurableJoint*>(j);
    const Vector3 secondary = cj ? cj->secondaryAxis() : Vector3::up;
    const btTransform frameA(JointBasis(j->axis(), secondary), Bt(Vector3::Scale(j->anchor(), own->transform()->lossyScale())));
    const btTransform world = a->second->getWorldTransform() * frameA;
    // Expresses the joint's present world frame in the other body's space, so both frames coincide
    // and the joint starts without error. With no other body the frame stays in world space.
    btTransform frameB = b ? b->getWorldTransform().inverse() * world : world;
    // An explicit connected anchor replaces the position alone; the rotation still comes from the
    // present pose.
    if (!j->autoConfigureConnectedAnchor() && j->connectedBody())
      frameB.setOrigin(Bt(Vector3::Scale(j->connectedAnchor(), j->connectedBody()->transform()->lossyScale())));
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->second, b ? *b : btTypedConstraint::getFixedBody(),
                                                              frameA, frameB, RO_XYZ);
    if (cj) {
      const float lin = std::abs(cj->linearLimit().limit);
      SetMotion(*c, 0, cj->xMotion(), -lin, lin);
      SetMotion(*c, 1, cj->yMotion(), -lin, lin);
      SetMotion(*c, 2, cj->zMotion(), -lin, lin);
      // Sorted before use, because a lower limit above the upper one would free the axis: limits
      // of 30 and -10 become -10 to 30.
      const float lo = std::min(cj->lowAngularXLimit().limit, cj->highAngularXLimit().limit) * kDeg2Rad;
      const float hi = std::max(cj->lowAngularXLimit().limit, cj->highAngularXLimit().limit) * kDeg2Rad;
      // Kept below 90 degrees, where the middle angle of the XYZ order becomes singular.
      const float y = std::min(std::abs(cj->angularYLimit().limit), 89.0f) * kDeg2Rad;
      const float z = std::abs(cj->angularZLimit().limit) * kDeg2Rad;
      SetMotion(*c, 3, cj->angularXMotion(), lo, hi);
      SetMotion(*c, 4, cj->angularYMotion(), -y, y);
      SetMotion(*c, 5, cj->angularZMotion(), -z, z);
    } else if (const auto* hinge = dynamic_cast<const HingeJoint*>(j)) {
      // A hinge keeps only the turn about x, index 3, either within its limits or free; the other
      // five axes are locked.
      for (int i = 0; i < 3; ++i) c->setLimit(i, 0, 0);
      if (hinge->useLimits())
        c->setLimit(3, hinge->limits().min * kDeg2Rad, hinge->limits().max * kDeg2Rad);
      else
        c->setLimit(3, 1, -1);
      c->setLimit(4, 0, 0);
      c->setLimit(5, 0, 0);
    }
    for (int i = 0; i < 6; ++i) c->setParam(BT_CONSTRAINT_STOP_ERP, erp, i);
    // The second argument turns off collisions between the linked bodies, the opposite of
    // enableCollision.
    world_.addConstraint(c.get(), !j->enableCollision());
    joints_.push_back(std::move(c));
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  // Holds pointers to the four members above, so they must stay declared before it.
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints_;
  std::unordered_map<const Rigidbody*, btRigidBody*> byComponent_;
  btRigidBody* hanging_ = nullptr;  // the boy while he hangs
  int steps_ = 0;
  int substeps_ = 4;
  float fixed_ = 1.0f / 60.0f;
};

// Brings a fresh attempt to the phase; false (with the benchmark skipped) when it cannot.
bool Reach(LevelSession& session, Phase phase, benchmark::State& state, const std::string& key) {
  if (phase == Phase::Swinging) {
    session.WarmUp();
    return true;
  }
  if (session.ReachRunning()) return true;
  state.SkipWithError((key + ": the solution replay never gets him running").c_str());
  return false;
}

void BM_Frame(benchmark::State& state, const std::string& level, Phase phase) {
  const std::string key = level + "/" + Name(phase);
  auto session = std::make_unique<LevelSession>(level, phase);
  if (!Reach(*session, phase, state, key)) return;
  // Adds up the Frame calls alone, leaving out the time spent replaying to the next run.
  Clock::duration timed{};
  for (auto _ : state) {
    if (phase == Phase::Running && !session->Running()) {
      // He reached the door, fell or jumped: play (or start) an attempt on to the next run.
      state.PauseTiming();
      if (!session->ReachRunning()) {
        // Assigning directly would build the new session first, and the old one's destructor would
        // then reset the new World.
        session.reset();  // one world at a time
        session = std::make_unique<LevelSession>(level, phase);
        if (!Reach(*session, phase, state, key)) {
          // Pairs with PauseTiming before leaving; Reach has already marked the benchmark as
          // skipped.
          state.ResumeTiming();
          break;
        }
      }
      state.ResumeTiming();
    }
    const auto t0 = Clock::now();
    session->Frame();
    timed += Clock::now() - t0;
  }
  if (state.iterations() == 0) return;
  const double frame = std::chrono::duration<double>(timed).count() / static_cast<double>(state.iterations());
  // The library may call this function several times with growing iteration counts; the last
  // call's value stays.
  FrameTimes()[key] = frame;
  if (auto raw = RawTimes().find(key); raw != RawTimes().end()) {
    state.counters["raw_bullet_us"] = raw->second * 1e6;
    state.counters["frame_over_raw"] = frame / raw->second;
  }
}

void BM_RawBullet(benchmark::State& state, const std::string& level, Phase phase) {
  const std::string key = level + "/" + Name(phase);
  std::unique_ptr<RawBulletScene> raw;
  {
    LevelSession session(level, phase);
    if (!Reach(session, phase, state, key)) return;
    raw = std::make_unique<RawBulletScene>();  // from the live scene, before it goes
  }
  const auto t0 = Clock::now();
  for (auto _ : state) raw->Step();
  const double step = std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(state.iterations());
  RawTimes()[key] = step;
  state.counters["bodies"] = raw->bodies();
  state.counters["joints"] = raw->joints();

}

// Takes .json files whose name begins with "level" and returns them without the extension. They
// are sorted because directory order is unspecified.
std::vector<std::string> ShippedLevels() {
  std::vector<std::string> levels;
  for (const auto& e : fs::directory_iterator(kContent / "levels"))
    if (e.path().extension() == ".json" && e.path().stem().string().rfind("level", 0) == 0)
      levels.push_back(e.path().stem().string());
  std::sort(levels.begin(), levels.end());
  return levels;
}

}  // namespace

int main(int argc, char** argv) {
  Debug::logEnabled = false;  // the game switches it off too; lines would drown the table
  // The raw step of a level and phase runs before its frame, which reads it for the ratio.
  for (const std::string& level : ShippedLevels())
    for (Phase phase : {Phase::Swinging, Phase::Running}) {
      const std::string suffix = level + "/" + Name(phase);
      benchmark::RegisterBenchmark(("BM_RawBullet/" + suffix).c_str(), BM_RawBullet, level, phase)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("BM_Frame/" + suffix).c_str(), BM_Frame, level, phase)
          ->Unit(benchmark::kMicrosecond);
    }
  // Takes the library's own flags out of argv, so whatever is left over is an unknown argument.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  // stdout may be JSON; the summary goes beside it.
  for (const auto& [key, frame] : FrameTimes()) {
    auto raw = RawTimes().find(key);
    // A filter may have run the frame benchmark alone; without a raw step there is no ratio to
    // print.
    if (raw == RawTimes().end()) continue;
    std::fprintf(stderr, "%-18s frame %8.1f us   raw Bullet step %8.1f us   frame / raw %5.2f\n", key.c_str(),
                 frame * 1e6, raw->second * 1e6, frame / raw->second);
  }
  benchmark::Shutdown();
  return 0;
}
