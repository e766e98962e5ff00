// A kept GetComponent answer is the one a fresh lookup would give, whatever joins or leaves.
#include "engine/core/ComponentCache.h"
#include "support/EngineFixture.h"

namespace {

class Part : public Component {};
class Special : public Part {};
class Unrelated : public Component {};

class ComponentCacheTest : public EngineTest {
 protected:
  // Both caches against fresh lookups on `go`.
  void Check(GameObject* go, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(one_.Get(go), go ? go->GetComponent<Part>() : nullptr);
    const std::vector<Part*> fresh = go ? go->GetComponents<Part>() : std::vector<Part*>{};
    EXPECT_EQ(all_.Get(go), fresh);
  }
  ComponentCache<Part> one_;
  ComponentsCache<Part> all_;
};

TEST_F(ComponentCacheTest, FollowsComponentsJoiningAndLeaving) {
  GameObject* a = GameObject::Create("a");
  Check(a, "none yet");
  a->AddComponent<Unrelated>();
  Check(a, "an unrelated one");
  Special* first = a->AddComponent<Special>();
  Check(a, "a derived one");
  Part* second = a->AddComponent<Part>();
  Check(a, "two");
  Object::Destroy(first);
  Check(a, "the first asked to go: still there this frame");
  Frames(1);
  Check(a, "the first gone at the end of the frame");
  Object::DestroyImmediate(second);
  Check(a, "the second gone at once");
  a->AddComponent<Part>();
  Check(a, "a new one");

  GameObject* b = GameObject::Create("b");
  Check(b, "another object");
  Check(nullptr, "no object");
  Check(a, "back to the first object");
  // An object made where a destroyed one lived is a new object to the cache.
  Object::DestroyImmediate(a);
  Check(GameObject::Create("c"), "a fresh object");
}

}  // namespace
