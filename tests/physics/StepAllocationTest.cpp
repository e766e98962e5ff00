// A physics step of a running scene (contacts, a trigger overlap, a swinging jointed pair, a short
// rope on the chain solver and the messages they send) allocates nothing once the scene has warmed up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/data/Reflect.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsSystem.h"

namespace {

// Constant-initialised, so both are ready even for allocations made by other static constructors
// before main. They are atomic because operator new can be called from more than one thread.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// Counts its messages without storing them (a log would allocate).
class QuietProbe : public Component {
 public:
  int messages = 0;
  void OnCollisionEnter(const Collision&) override { ++messages; }
  // Adds one only if the message carries a contact point, so empty stay messages don't count as
  // activity.
  void OnCollisionStay(const Collision& c) override { messages += c.contactCount() > 0; }
  void OnTriggerEnter(Collider*) override { ++messages; }
  void OnTriggerStay(Collider*) override { ++messages; }
};

}  // namespace

// Makes the probe known by the type name that the scene text below uses.
HW_REGISTER_COMPONENT(QuietProbe)

// Every plain form of new and delete, so that the pairs match under the sanitizers too.
namespace {
// Shared by the throwing and the nothrow forms, so failure is reported as null here and each
// caller decides what to do with it.
void* Allocate(std::size_t n) noexcept {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure, while operator new must give a
  // non-null pointer even for size zero.
  return std::malloc(n ? n : 1);
}
void* AllocateOrThrow(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
}  // namespace

// These replace the operators for the whole test program, gtest included, so the flag is what
// narrows the count to the measured steps.
void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
// All the delete forms end in free because all the new forms above get their memory from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using StepAllocations = PhysicsTest;

TEST_F(StepAllocations, AWarmSceneStepsWithoutAllocating) {
  // The ball at x = 4 sits inside the zone, which spans 2.5 to 5.5, so it gets trigger messages
  // while resting on the ground. Bob's anchor of -2 lands on the hook at x = -4, level with him,
  // so he starts swinging at once; the rope S0 to S2 starts out level too.
  LoadScene(R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Crate", "position": [0, 0.5, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "QuietProbe"}]},
    {"name": "Zone", "position": [4, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]},
    {"name": "Ball", "position": [4, 0.5, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}, {"type": "QuietProbe"}]},
    {"name": "Hook", "position": [-4, 6, 0], "components": [{"type": "Rigidbody", "isKinematic": true}]},
    {"name": "Bob", "position": [-2, 6, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2},
      {"type": "ConfigurableJoint", "connectedBody": {"ref": "Hook", "component": "Rigidbody"}, "anchor": [-2, 0, 0], "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}]},
    {"name": "RopeHook", "position": [8, 6, 0], "components": [{"type": "Rigidbody", "isKinematic": true}]},
    {"name": "S0", "position": [8.12, 6, 0], "components": [{"type": "Rigidbody", "mass": 0.1}, {"type": "SphereCollider", "radius": 0.05},
      {"type": "ConfigurableJoint", "connectedBody": {"ref": "RopeHook", "component": "Rigidbody"}, "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}]},
    {"name": "S1", "position": [8.24, 6, 0], "components": [{"type": "Rigidbody", "mass": 0.1}, {"type": "SphereCollider", "radius": 0.05},
      {"type": "ConfigurableJoint", "connectedBody": {"ref": "S0", "component": "Rigidbody"}, "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}]},
    {"name": "S2", "position": [8.36, 6, 0], "components": [{"type": "Rigidbody", "mass": 0.1}, {"type": "SphereCollider", "radius": 0.05},
      {"type": "ConfigurableJoint", "connectedBody": {"ref": "S1", "component": "Rigidbody"}, "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}]})");
  PhysicsSystem* physics = PhysicsSystem::Current();
  // Stops the test here, since the loop below calls through this pointer.
  ASSERT_NE(physics, nullptr);
  Frames(90);  // settle in: buffers reach their size
  // The values for comparison are taken before counting starts, so that the lookups by name can't
  // add to the count.
  const Vector3 bobBefore = Find("Bob")->transform()->position();
  const Vector3 ropeBefore = Find("S2")->transform()->position();
  const int messagesBefore = Get<QuietProbe>("Crate")->messages + Get<QuietProbe>("Ball")->messages;

  g_allocations = 0;
  g_counting = true;
  // Calls the physics step directly instead of Frames, so the other work of a frame is not
  // measured.
  for (int i = 0; i < 60; ++i) physics->OnFixedStep(1.0f / 60.0f);
  // Switched off before the checks, because gtest and the lookups may allocate on their own.
  g_counting = false;

  EXPECT_EQ(g_allocations.load(), 0);
  // The steps did run: the pendulum swung and the resting bodies kept sending messages.
  EXPECT_GT((Find("Bob")->transform()->position() - bobBefore).magnitude(), 0.05f);
  EXPECT_GT((Find("S2")->transform()->position() - ropeBefore).magnitude(), 0.005f);  // still swinging out
  // One message per step from a single body would make exactly 60, so passing needs more than that
  // from the two together.
  EXPECT_GT(Get<QuietProbe>("Crate")->messages + Get<QuietProbe>("Ball")->messages, messagesBefore + 60);
}

}  // namespace
