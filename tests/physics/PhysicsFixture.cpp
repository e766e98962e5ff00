/*
 * Keeps a log of contact and trigger callbacks that tests can count, and gives each test a freshly
 * reset layer table. Scenes go through a written file and the normal load by name.
 */
#include "physics/PhysicsFixture.h"

#include "engine/core/Layers.h"
#include "engine/data/Reflect.h"

HW_REGISTER_COMPONENT(ContactProbe)

int ContactProbe::Count(const std::string& kind, const std::string& other) const {
  int n = 0;
  for (const Message& m : log)
    if (m.kind == kind && (other.empty() || m.other == other)) ++n;
  return n;
}

void ContactProbe::Record(const char* kind, const Collision& c) {
  log.push_back({kind, c.gameObject ? c.gameObject->name : "?", c, transform()->position()});
}

void ContactProbe::Record(const char* kind, Collider* other) {
  log.push_back({kind, other ? other->gameObject()->name : "?", {}, transform()->position()});
}

void PhysicsTest::SetUp() {
  EngineTest::SetUp();
  Layers::ResetToDefaults();
  // Queries pass raw masks such as 1 << 8 and 1 << 10, so these indices must not change.
  Layers::SetName(8, "Ground");
  Layers::SetName(9, "Obstacle Transparent");
  Layers::SetName(10, "Rope");
}

void PhysicsTest::TearDown() {
  EngineTest::TearDown();
  Layers::ResetToDefaults();
}

void PhysicsTest::LoadScene(const std::string& objects) {
  Write("scenes/test.json", "{\"objects\": [" + objects + "]}");
  SceneManager::LoadSceneNow("test");
}

GameObject* PhysicsTest::Find(const std::string& name) { return GameObject::Find(name); }
