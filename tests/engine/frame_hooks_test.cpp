// Per-frame hooks run on the components that have them, in creation order, whatever joins,
// leaves or sleeps in between; a component knows the hooks and messages its type overrides.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/WorldImpl.h"
#include "engine/ui/SafeArea.h"
#include "support/EngineFixture.h"

namespace {
// Shared by every component below, so the order of entries is the order in which hooks ran across
// objects. Frame() clears it before each frame and returns a copy.
std::vector<std::string> g_log;

class Named : public Component {
 public:
  std::string label;
  // Label "a" and hook "Update" give "a.Update". Make sets the label only after AddComponent
  // returns, so a hook that ran inside AddComponent would log an empty label.
  void Log(const char* hook) { g_log.push_back(label + "." + hook); }
};
class UpdateOnly : public Named {
 public:
  void Update() override { Log("Update"); }
};
class LateOnly : public Named {
 public:
  void LateUpdate() override { Log("LateUpdate"); }
};
class AllHooks : public Named {
 public:
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
};
class NoHooks : public Named {};
// Inherits its Update from the class above.
class InheritsUpdate : public UpdateOnly {};

// Its override is out of reach of code outside the class.
class PrivateUpdate : public Named {
 private:
  // A virtual call through Component still reaches this override, but outside code cannot name
  // PrivateUpdate::Update, so detecting overrides must not depend on access to it.
  void Update() override { Log("Update"); }
};

// The bodies stay empty because the test asks only whether the type overrides a message; no
// collision takes place.
class Toucher : public Named {
 public:
  void OnCollisionStay(const Collision&) override {}
  void OnTriggerEnter(Collider*) override {}
};
class InheritsTouch : public Toucher {};
class PrivateExit : public Named {
 private:
  void OnTriggerExit(Collider*) override {}
};

// Runs something once, from its first Update.
class Actor : public Named {
 public:
  std::function<void()> act;
  void Update() override {
    Log("Update");
    // The exchange empties act before the call, so later Updates only log. The function being
    // called is a temporary that lives until the call ends, apart from the member.
    if (act) std::exchange(act, nullptr)();
  }
};

// Runs something from its Start.
class Starter : public Named {
 public:
  std::function<void()> act;
  void Start() override {
    Log("Start");
    if (act) act();
  }
};

// Make is public because the case tables call it through a FrameHooksTest reference from inside a
// derived test class, where protected access would not compile.
class FrameHooksTest : public EngineTest {
 public:
  template <class T>
  T* Make(const std::string& label, GameObject* on = nullptr) {
    // Without `on`, each component gets an object of its own, named after the label; passing one
    // puts several components on the same object.
    GameObject* go = on ? on : GameObject::Create(label);
    T* c = go->AddComponent<T>();
    c->label = label;
    return c;
  }

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
  }
  // One frame with exactly one fixed step.
  std::vector<std::string> Frame() {
    g_log.clear();
    // Advancing by one fixed step's length makes FixedUpdate appear once in each frame's log.
    World::Frame(Time::fixedDeltaTime);
    return g_log;
  }
};

using Log = std::vector<std::string>;

TEST_F(FrameHooksTest, EachHookRunsOnItsComponentsInCreationOrder) {
  Make<UpdateOnly>("a");
  Make<LateOnly>("b");
  GameObject* shared = GameObject::Create("c");
  Make<AllHooks>("c", shared);
  Make<NoHooks>("d", shared);
  Make<InheritsUpdate>("e");
  // Hooks go pass by pass, not object by object: each pass visits its components in creation
  // order. "d" never appears, as it has no hook to run.
  const Log first = {"c.Start", "c.FixedUpdate", "a.Update", "c.Update", "e.Update", "b.LateUpdate", "c.LateUpdate"};
  EXPECT_EQ(Frame(), first);
  const Log steady = {"c.FixedUpdate", "a.Update", "c.Update", "e.Update", "b.LateUpdate", "c.LateUpdate"};
  // Start is gone from the second frame on, and the order must hold for frames 2 to 4.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), steady) << "frame " << i + 2;
}

TEST_F(FrameHooksTest, ComponentsAreListedOnlyForTheHooksTheirTypeOverrides) {
  struct Case {
    const char* name;
    // A function rather than a ready component, because World::Reset runs before each case and the
    // component has to be made after it.
    std::function<Component*(FrameHooksTest&)> make;
    bool fixed, update, late;
  };
  const Case cases[] = {
      {"none", [](FrameHooksTest& t) { return t.Make<NoHooks>("c"); }, false, false, false},
      {"all", [](FrameHooksTest& t) { return t.Make<AllHooks>("c"); }, true, true, true},
      {"late only", [](FrameHooksTest& t) { return t.Make<LateOnly>("c"); }, false, false, true},
      {"inherited update", [](FrameHooksTest& t) { return t.Make<InheritsUpdate>("c"); }, false, true, false},
      {"private update", [](FrameHooksTest& t) { return t.Make<PrivateUpdate>("c"); }, false, true, false},
      {"by type name", [](FrameHooksTest&) { return GameObject::Create("c")->AddComponent("SafeArea"); }, false, true,
       false},
      {"a clone",
       [](FrameHooksTest&) {
         // The original is listed as well as its clone, which is why the check below counts one
         // pointer and not the length of the list.
         GameObject* original = GameObject::Create("c");
         original->AddComponent<SafeArea>();
         return Object::Instantiate(original)->GetComponent<SafeArea>();
       },
       false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    Component* made = c.make(*this);
    ASSERT_NE(made, nullptr);
    // The entries must follow the index order of hookLists: fixed, update, late.
    const bool expected[] = {c.fixed, c.update, c.late};
    // Counting instead of searching also catches a component that was listed twice and would run
    // its hook twice a frame.
    for (int h = 0; h < kFrameHookCount; ++h)
      EXPECT_EQ(std::count(WA::impl().hookLists[h].begin(), WA::impl().hookLists[h].end(), made), expected[h] ? 1 : 0)
          << "hook " << h;
  }
  // An override only the class can name still runs.
  World::Reset();
  Make<PrivateUpdate>("p");
  EXPECT_EQ(Frame(), (Log{"p.Update"}));
}

TEST_F(FrameHooksTest, ComponentsKnowTheMessagesTheirTypeOverrides) {
  struct Case {
    const char* name;
    Component* made;
    std::vector<Component::Message> received;
  };
  const Case cases[] = {
      {"none", Make<NoHooks>("a"), {}},
      {"two", Make<Toucher>("b"), {Component::kCollisionStay, Component::kTriggerEnter}},
      {"inherited", Make<InheritsTouch>("c"), {Component::kCollisionStay, Component::kTriggerEnter}},
      {"private", Make<PrivateExit>("d"), {Component::kTriggerExit}},
  };
  const Component::Message all[] = {Component::kCollisionEnter, Component::kCollisionStay, Component::kCollisionExit,
                                    Component::kTriggerEnter,   Component::kTriggerStay,   Component::kTriggerExit};
  // Each component is asked about all six messages, so one reported without an override fails just
  // like one that is missed.
  for (const Case& c : cases)
    for (Component::Message m : all)
      EXPECT_EQ(c.made->Receives(m), std::count(c.received.begin(), c.received.end(), m) == 1)
          << c.name << " message " << int(m);
}

TEST_F(FrameHooksTest, SleepersKeepTheirPlaceAndLateStartersStartFirst) {
  Make<UpdateOnly>("a");
  UpdateOnly* b = Make<UpdateOnly>("b");
  AllHooks* late = Make<AllHooks>("late");
  // This switches off the component alone, while "off" below sleeps through its whole object; both
  // ways must hold back Start and every other hook.
  late->SetEnabled(false);
  Make<UpdateOnly>("c");
  AllHooks* off = Make<AllHooks>("off");  // woken, then switched off before it could start
  off->gameObject()->SetActive(false);
  EXPECT_EQ(Frame(), (Log{"a.Update", "b.Update", "c.Update"}));
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Frame(), (Log{"a.Update", "c.Update"}));
  b->gameObject()->SetActive(true);
  off->gameObject()->SetActive(true);
  late->SetEnabled(true);
  // Both late starters run Start before the fixed step, then take the places their creation gave
  // them: "late" between b and c, "off" last. b returns to its old place and logs no Start, since
  // its type has none.
  EXPECT_EQ(Frame(), (Log{"late.Start", "off.Start", "late.FixedUpdate", "off.FixedUpdate", "a.Update", "b.Update",
                          "late.Update", "c.Update", "off.Update", "late.LateUpdate", "off.LateUpdate"}));
}

TEST_F(FrameHooksTest, ObjectsSwitchedOnByAStartStartInCreationOrder) {
  // One created before the starter waits for the next start pass (after the fixed step); one
  // created after it starts in the same pass.
  AllHooks* early = Make<AllHooks>("early");
  early->gameObject()->SetActive(false);
  Starter* starter = Make<Starter>("starter");
  AllHooks* late = Make<AllHooks>("late");
  late->gameObject()->SetActive(false);
  // late is switched on before early, the reverse of creation order, so the log shows which of the
  // two orders decides.
  starter->act = [early, late] {
    late->gameObject()->SetActive(true);
    early->gameObject()->SetActive(true);
  };
  // The first start pass is already past early when starter wakes it, but late is still ahead. So
  // late gets the fixed step and early misses it, starting just before Update, where early again
  // comes first.
  EXPECT_EQ(Frame(), (Log{"starter.Start", "late.Start", "late.FixedUpdate", "early.Start", "early.Update",
                          "late.Update", "early.LateUpdate", "late.LateUpdate"}));
}

TEST_F(FrameHooksTest, ComponentsAddedOrDestroyedDuringAPass) {
  struct Case {
    const char* name;
    // What the first component does in its first Update, given the second.
    std::function<void(FrameHooksTest&, Component* second)> act;
    // The second frame shows what lasts: a destroyed component stays away, and a new one joins
    // every pass. In the first frame a new one logs nothing, not even LateUpdate, though that pass
    // comes after the Update that made it.
    Log firstFrame, secondFrame;
  };
  const Case cases[] = {
      {"destroying a later one at once skips it",
       [](FrameHooksTest&, Component* second) { Object::DestroyImmediate(second); },
       {"first.Update"},
       {"first.Update"}},
      {"destroying a later one at the end of the frame still updates it",
       [](FrameHooksTest&, Component* second) { Object::Destroy(second); },
       {"first.Update", "second.Update"},
       {"first.Update"}},
      {"a new one starts next frame, after the older ones update",
       [](FrameHooksTest& t, Component*) { t.Make<AllHooks>("new"); },
       {"first.Update", "second.Update"},
       {"new.Start", "new.FixedUpdate", "first.Update", "second.Update", "new.Update", "new.LateUpdate"}},
      {"a new one on an existing object still comes last",
       [](FrameHooksTest& t, Component* second) { t.Make<AllHooks>("new", second->gameObject()); },
       {"first.Update", "second.Update"},
       {"new.Start", "new.FixedUpdate", "first.Update", "second.Update", "new.Update", "new.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's components, which would otherwise add their own lines to this log.
    World::Reset();
    Actor* first = Make<Actor>("first");
    UpdateOnly* second = Make<UpdateOnly>("second");
    // c is captured by reference, which holds because act runs in the first Frame() below, within
    // the same loop turn. `second` is copied as a pointer and used only in that call, before
    // anything has destroyed it.
    first->act = [this, &c, second] { c.act(*this, second); };
    EXPECT_EQ(Frame(), c.firstFrame);
    EXPECT_EQ(Frame(), c.secondFrame);
  }
}

}  // namespace
