/*
 * Checks when component hooks run and how long objects live, from scene loading and cloning to
 * destruction and scene reload. A probe component appends its label and the hook's name to one
 * global log, and the tests compare that log with the expected order. Objects come from scene
 * JSON, from direct creation or from detached templates that are cloned. Tests then step frames,
 * or end a frame by hand, because Start, Update and queued destruction wait for that while Awake
 * and OnEnable do not. Ref handles show whether an object still exists, since they turn false once
 * it is gone.
 */
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace {
// Shared by every Probe, so it records the order across objects as well as within one. The fixture
// empties it before each test.
std::vector<std::string> g_log;

// Logs its hooks and carries one reference of each kind that cloning has to handle: object,
// transform, component and a list. The label is read when a hook runs, so relabelling a probe
// changes its later entries.
class Probe : public Component {
 public:
  std::string label;
  Ref<GameObject> target;
  Ref<Transform> targetTransform;
  Ref<Probe> peer;
  std::vector<Ref<GameObject>> list;
  int updates = 0;
  // The names given here are the keys used in scene JSON, such as "label" in the scenes below.
  static void Reflect(Reflector<Probe>& r) {
    r.Field("label", &Probe::label)
        .Field("target", &Probe::target)
        .Field("targetTransform", &Probe::targetTransform)
        .Field("peer", &Probe::peer)
        .Field("list", &Probe::list);
  }
  void Awake() override { g_log.push_back(label + ".Awake"); }
  void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
  void Start() override { g_log.push_back(label + ".Start"); }
  void Update() override {
    // Just the first Update is logged, so tests can run many frames without filling the log; the
    // counter goes on rising.
    ++updates;
    if (updates == 1) g_log.push_back(label + ".Update");
  }
  void OnDisable() override { g_log.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(label + ".OnDestroy"); }
};
HW_REGISTER_COMPONENT(Probe)

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Clearing after the base SetUp also drops anything logged while the engine was being set up.
    g_log.clear();
  }
};

TEST_F(LifecycleTest, SceneLoadWakesEverythingBeforeAnyStart) {
  Write("scenes/s.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "A"}],
     "children": [{"name": "B", "components": [{"type": "Probe", "label": "B"}]},
                  {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "Off"}]}]},
    {"name": "C", "components": [{"type": "Probe", "label": "C"}]}]})");
  SceneManager::LoadSceneNow("s");
  Frames(1);
  // Awake and OnEnable run as a pair for each object, parent before child and then the next root.
  // The Starts follow, and after them the Updates. Off is inactive and adds nothing, which leaves
  // three probes with four entries each.
  std::vector<std::string> want = {"A.Awake",  "A.OnEnable", "B.Awake",  "B.OnEnable", "C.Awake",
                                   "C.OnEnable", "A.Start",  "B.Start",  "C.Start",    "A.Update",
                                   "B.Update", "C.Update"};
  EXPECT_EQ(g_log, want);
  // The inactive child wakes only when activated.
  g_log.clear();
  // Off is reached through its parent's transform, which finds inactive children too.
  GameObject::Find("A")->transform()->Find("Off")->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Off.Awake", "Off.OnEnable", "Off.Start", "Off.Update"}));
}

TEST_F(LifecycleTest, InstantiateUnderInactiveParentDefersHooks) {
  GameObject* parent = GameObject::Create("Parent");
  parent->SetActive(false);
  // A detached object works as a template: its own probe logs nothing even while frames run, so
  // the entries seen later come from the copy.
  GameObject* tpl = World::NewDetached("T");
  tpl->AddComponent<Probe>()->label = "T";
  GameObject* copy = Object::Instantiate(tpl, parent->transform());
  Frames(2);
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(copy->activeInHierarchy());
  // Activating the parent runs the delayed Awake and OnEnable inside this call; Start and Update
  // wait for the next frame.
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"T.Awake", "T.OnEnable"}));
  Frames(1);
  EXPECT_EQ(g_log.back(), "T.Update");
  parent->SetActive(false);
  EXPECT_EQ(g_log.back(), "T.OnDisable");
}

TEST_F(LifecycleTest, InstantiateRunsAwakeAtOnceAndStartBeforeFirstUpdate) {
  GameObject* tpl = World::NewDetached("T");
  tpl->AddComponent<Probe>()->label = "T";
  Object::Instantiate(tpl);
  EXPECT_EQ(g_log, (std::vector<std::string>{"T.Awake", "T.OnEnable"}));
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"T.Awake", "T.OnEnable", "T.Start", "T.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
  GameObject* go = GameObject::Create("X");
  auto* p = go->AddComponent<Probe>();
  p->label = "X";
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(go->transform());
  Ref<GameObject> ref = go;
  Ref<GameObject> childRef = child;
  Ref<Probe> probeRef = p;
  // Destroy only marks the object, so the handle stays true until the frame ends. The child and
  // the probe go together with it.
  Object::Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_TRUE(go->destroyRequested());
  // Ends the frame directly instead of calling Frames, so no Update comes between the request and
  // the removal.
  World::EndOfFrame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(g_log.back(), "X.OnDestroy");
  EXPECT_EQ(GameObject::Find("X"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyAndComponentDestroy) {
  GameObject* go = GameObject::Create("X");
  Ref<Probe> a = go->AddComponent<Probe>();
  Ref<GameObject> ref = go;
  // Destroying a component removes just that component; its object stays.
  Object::Destroy(a.get());
  Frames(1);
  EXPECT_FALSE(a);
  EXPECT_TRUE(ref);
  Object::Destroy(go, 0.5f);
  // With a step of 1/60 second, 29 frames make 0.483 seconds and 31 make 0.517, on either side of
  // the 0.5 delay. Frame 30 is left unchecked because it falls right on the limit.
  Frames(29);
  EXPECT_TRUE(ref);
  Frames(2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* tpl = World::NewDetached("T");
  GameObject* kid = World::NewDetached("Kid");
  kid->transform()->SetParent(tpl->transform(), false);
  auto* root = tpl->AddComponent<Probe>();
  auto* kidProbe = kid->AddComponent<Probe>();
  root->target = kid;
  root->targetTransform = kid->transform();
  root->peer = kidProbe;
  // One entry lies inside the cloned tree and one outside, so a single list has to show both
  // outcomes: the first is remapped to the copy, the second kept.
  root->list = {Ref<GameObject>(tpl), Ref<GameObject>(outside)};
  // Root and kid now point at each other, so remapping cannot depend on the target having been
  // copied before the object that refers to it.
  kidProbe->peer = root;

  GameObject* copy = Object::Instantiate(tpl);
  auto* c = copy->GetComponent<Probe>();
  GameObject* copyKid = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(copy->name, "T(Clone)");
  EXPECT_EQ(c->target.get(), copyKid);
  EXPECT_EQ(c->targetTransform.get(), copyKid->transform());
  EXPECT_EQ(c->peer.get(), copyKid->GetComponent<Probe>());
  EXPECT_EQ(copyKid->GetComponent<Probe>()->peer.get(), c);
  ASSERT_EQ(c->list.size(), 2u);
  EXPECT_EQ(c->list[0].get(), copy);
  EXPECT_EQ(c->list[1].get(), outside);
  // The template itself is untouched.
  EXPECT_EQ(root->target.get(), kid);
  // Cloning through a component copies its object and returns the matching component on the copy.
  // Only Kid's tree is copied here, so root counts as outside.
  auto* fromComponent = Object::Instantiate(kidProbe);
  EXPECT_EQ(fromComponent->gameObject()->name, "Kid(Clone)");
  EXPECT_EQ(fromComponent->peer.get(), root);  // outside the copied tree: kept
}

TEST_F(LifecycleTest, SceneReloadKeepsSurvivorsAndRebuildsTheRest) {
  Write("scenes/s.json", R"({"objects": [
    {"name": "Keeper", "components": [{"type": "Probe", "label": "K"}]},
    {"name": "Level", "components": [{"type": "Probe", "label": "L"}]}]})");
  SceneManager::LoadSceneNow("s");
  GameObject* keeper = GameObject::Find("Keeper");
  Object::DontDestroyOnLoad(keeper);
  // The file says K, so K2 tells the survivor from the fresh copy, both in its label and in the
  // log.
  keeper->GetComponent<Probe>()->label = "K2";  // state that must survive
  Ref<GameObject> oldLevel = GameObject::Find("Level");
  Frames(1);
  g_log.clear();
  // Unlike LoadSceneNow, this only queues the load, and the old level lives on until the frame is
  // over.
  SceneManager::LoadScene("s");
  EXPECT_TRUE(oldLevel);  // not before the end of the frame
  Frames(1);
  EXPECT_FALSE(oldLevel);
  ASSERT_NE(GameObject::Find("Level"), nullptr);
  EXPECT_EQ(keeper->GetComponent<Probe>()->label, "K2");
  // Two keepers now: the survivor and the scene's fresh copy (duplicates are the game's business).
  EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 3u);
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "L.OnDestroy"), g_log.end());
  // The survivor must not be destroyed and rebuilt, which a K2.OnDestroy entry would reveal.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "K2.OnDestroy"), 0);
}

TEST_F(LifecycleTest, FindHelpersSkipInactiveUnlessAsked) {
  GameObject* a = GameObject::Create("A");
  a->tag = "Player";
  a->AddComponent<Probe>();
  a->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
  EXPECT_EQ(Object::FindObjectOfType<Probe>(), nullptr);
  // The true argument includes inactive objects in the search.
  EXPECT_NE(Object::FindObjectOfType<Probe>(true), nullptr);
  a->SetActive(true);
  EXPECT_EQ(GameObject::FindWithTag("Player"), a);
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPose) {
  GameObject* p = GameObject::Create("P");
  p->transform()->SetPosition({1, 2, 3});
  p->transform()->SetEulerAngles({0, 90, 0});
  GameObject* c = GameObject::Create("C");
  c->transform()->SetPosition({1, 2, 4});  // one unit forward of the parent in world space
  // True keeps the world pose, so the local position is recalculated; the false used for D below
  // keeps the local values instead.
  c->transform()->SetParent(p->transform(), true);
  // The parent faces +x, so world +z is its local -x.
  EXPECT_TRUE(c->transform()->localPosition() == Vector3(-1, 0, 0));
  EXPECT_TRUE(c->transform()->position() == Vector3(1, 2, 4));
  // The quarter turn makes local forward point along +x, so (0, 0, 1) lands one unit from (1, 2,
  // 3) at (2, 2, 3).
  EXPECT_TRUE(p->transform()->TransformPoint({0, 0, 1}) == Vector3(2, 2, 3));
  EXPECT_TRUE(p->transform()->InverseTransformPoint({2, 2, 3}) == Vector3(0, 0, 1));
  GameObject* d = GameObject::Create("D");
  d->transform()->SetParent(p->transform(), false);
  // C was attached first and held index 0; moving D to the front reorders the children without
  // changing their count.
  d->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0), d->transform());
  EXPECT_EQ(p->transform()->childCount(), 2);
}
}  // namespace

namespace {
TEST_F(LifecycleTest, DestroyImmediateOfAParentAfterDestroyOfItsChild) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  child->AddComponent<Probe>()->label = "C";
  Ref<GameObject> childRef = child;
  Object::Destroy(child);
  Object::DestroyImmediate(parent);  // frees the queued child before the frame ends
  EXPECT_FALSE(childRef);
  Frames(1);
  // The child was queued by Destroy and then freed with its parent. A count of exactly 1 after the
  // frame shows that the queued request did not run its hook again.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "C.OnDestroy"), 1);
}
}  // namespace
