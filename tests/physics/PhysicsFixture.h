#pragma once
// Shared bits of the physics component tests: a fresh world with named layers, and a probe
// component that records every contact and trigger message it receives.
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"
#include "support/EngineFixture.h"

class ContactProbe : public Component {
 public:
  struct Message {
    std::string kind;   // "CollisionEnter", "TriggerStay", ...
    std::string other;  // the other collider's object
    Collision collision;  // collision messages only
    Vector3 position;   // where this object was at the time
  };
  std::vector<Message> log;

  int Count(const std::string& kind, const std::string& other = "") const;

  void OnCollisionEnter(const Collision& c) override { Record("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { Record("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { Record("CollisionExit", c); }
  void OnTriggerEnter(Collider* other) override { Record("TriggerEnter", other); }
  void OnTriggerStay(Collider* other) override { Record("TriggerStay", other); }
  void OnTriggerExit(Collider* other) override { Record("TriggerExit", other); }

 private:
  void Record(const char* kind, const Collision& c);
  void Record(const char* kind, Collider* other);
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes and loads a scene of the given objects (the JSON inside "objects": [...]).
  void LoadScene(const std::string& objects);
  static GameObject* Find(const std::string& name);
  template <class T>
  static T* Get(const std::string& name) {
    GameObject* go = Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
};
