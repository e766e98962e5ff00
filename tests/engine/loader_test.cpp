/*
 * Runs scene and template JSON through the real loader and checks both the objects that come out
 * and the exact error text when loading fails. Sample holds one field of each kind under test, and
 * its Reflect function binds JSON keys to those members. Each test writes its files first, then
 * loads a scene by name through SceneManager, directly or as a request carried out on the next
 * frame. The fixture sets up the layer names and the "piece" template that several scenes build
 * on. Failures must also leave no objects behind and keep a running scene alive.
 */
#include <string>
#include <vector>

#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Loader.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

// The gap between 0 and 3 shows that names map to their stated values and not to their position in
// the list. JSON may give the name or the number: "Angry" and 3 load as the same constant.
enum class Mood { Calm = 0, Angry = 3 };
HW_ENUM_NAMES(Mood, {"Calm", 0}, {"Angry", 3})

namespace {

// Slot is a plain struct, not a component. Having its own Reflect is what lets it serve as the
// element type of a reflected vector, with references inside it resolved as well.
struct Slot {
  std::string id;
  Ref<GameObject> item;
  static void Reflect(Reflector<Slot>& r) { r.Field("id", &Slot::id).Field("item", &Slot::item); }
};

class Sample : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool on = false;
  std::string text;
  Vector3 offset;
  Color tint;
  Mood mood = Mood::Calm;
  AnimationCurve curve;
  LayerMask mask;
  Ref<Transform> end;
  Ref<Sample> other;
  Ref<GameObject> prefab;
  std::vector<Slot> slots;
  // The key strings here are the accepted JSON keys. Any other key in a Sample entry is an error,
  // as the misspelt "cuont" case shows.
  static void Reflect(Reflector<Sample>& r) {
    r.Field("count", &Sample::count)
        .Field("speed", &Sample::speed)
        .Field("on", &Sample::on)
        .Field("text", &Sample::text)
        .Field("offset", &Sample::offset)
        .Field("tint", &Sample::tint)
        .Field("mood", &Sample::mood)
        .Field("curve", &Sample::curve)
        .Field("mask", &Sample::mask)
        .Field("end", &Sample::end)
        .Field("other", &Sample::other)
        .Field("prefab", &Sample::prefab)
        .Field("slots", &Sample::slots);
  }
};
HW_REGISTER_COMPONENT(Sample)

class LoaderTest : public EngineTest {
 protected:
  // Layer names are static state shared between tests, so they go back to the defaults before
  // layer 8 gets its name. "Ground" then resolves, while "Lava" stays unknown for the error case.
  void SetUp() override {
    EngineTest::SetUp();
    Layers::ResetToDefaults();
    Layers::SetName(8, "Ground");
    Write("templates/piece.json", R"({"name": "Piece", "components": [{"type": "Sample", "count": 1}],
      "children": [{"name": "Tip", "position": [0, -1, 0]}]})");
  }
  // The scene is asked for by name, and the file behind "bad" is the one just written, so messages
  // start with content/scenes/bad.json. An empty string means the scene loaded.
  std::string ErrorOf(const std::string& sceneText) {
    Write("scenes/bad.json", sceneText);
    try {
      SceneManager::LoadSceneNow("bad");
    } catch (const LoadError& e) {
      return e.what();
    }
    return "";
  }
};

// A refers to B, which stands later in the file, and to its own child, so references can be
// resolved only once all objects of the scene exist.
TEST_F(LoaderTest, EveryFieldKindLoads) {
  Write("scenes/ok.json", R"({"objects": [
    {"name": "A", "layer": "Ground", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Sample", "count": 5, "speed": 2.5, "on": true, "text": "hi",
       "offset": [1, 0, 0], "tint": "#FF0000", "mood": "Angry", "curve": [[0, 0, 0, 0], [1, 2, 0, 0]],
       "mask": ["Ground", "Default"], "end": {"ref": "A/Child"}, "other": {"ref": "B", "component": "Sample"},
       "prefab": {"template": "piece"}, "slots": [{"id": "x", "item": {"ref": "B"}}]}],
     "children": [{"name": "Child"}]},
    {"name": "B", "components": [{"type": "Sample", "mood": 3}]},
    {"template": "piece", "name": "P2", "position": [5, 0, 0],
     "override": {".": {"Sample": {"count": 9}}, "Tip": {"position": [0, -3, 0]}}}]})");
  SceneManager::LoadSceneNow("ok");
  GameObject* a = GameObject::Find("A");
  ASSERT_NE(a, nullptr);
  auto* s = a->GetComponent<Sample>();
  EXPECT_EQ(a->layer, 8);
  EXPECT_EQ(a->tag, "Player");
  EXPECT_TRUE(a->transform()->position() == Vector3(1, 2, 3));
  EXPECT_EQ(s->count, 5);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_TRUE(s->on);
  EXPECT_EQ(s->text, "hi");
  EXPECT_TRUE(s->tint == Color::red);
  EXPECT_EQ(s->mood, Mood::Angry);
  EXPECT_FLOAT_EQ(s->curve.Evaluate(1), 2);
  // Ground is layer 8 and Default is layer 0, so the mask is 256 + 1 = 257.
  EXPECT_EQ(s->mask.value, (1 << 8) | 1);
  EXPECT_EQ(s->end.get(), a->transform()->Find("Child"));
  EXPECT_EQ(s->other.get(), GameObject::Find("B")->GetComponent<Sample>());
  EXPECT_EQ(s->prefab->name, "Piece");
  // A template reference gives an object detached from the scene, to be used as a source for
  // copies and not as a scene member.
  EXPECT_TRUE(s->prefab->isDetached());
  ASSERT_EQ(s->slots.size(), 1u);
  EXPECT_EQ(s->slots[0].item.get(), GameObject::Find("B"));
  EXPECT_EQ(GameObject::Find("B")->GetComponent<Sample>()->mood, Mood::Angry);
  GameObject* p2 = GameObject::Find("P2");
  ASSERT_NE(p2, nullptr);
  EXPECT_EQ(p2->GetComponent<Sample>()->count, 9);
  // The override replaces the child's local position, (0, -1, 0) in the template, with (0, -3, 0).
  // Added to the instance root at (5, 0, 0) this gives (5, -3, 0) in the world. The key "."
  // addresses the instance's root and "Tip" a child by name.
  EXPECT_TRUE(p2->transform()->Find("Tip")->position() == Vector3(5, -3, 0));
  EXPECT_EQ(s->prefab->GetComponent<Sample>()->count, 1);  // the template keeps its values
}

TEST_F(LoaderTest, MalformedInputsGiveOneClearLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each message gives the file, then the JSON path, then the reason. A missing template reports
  // the file it tried to open, while a name with path steps is refused as a name, with no file
  // mentioned. Broken JSON has no path yet, so line and column stand in: on the second line the
  // stray brace after the comma is character 16.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "content/scenes/bad.json: /objects/0/components/0: unknown component type \"Nope\""},
      {R"({"objects": [{"components": [{"type": "Sample", "cuont": 1}]}]})",
       "content/scenes/bad.json: /objects/0/components/0/cuont: unknown field \"cuont\" of Sample"},
      {R"({"objects": [{"components": [{"type": "Sample", "count": "many"}]}]})",
       "content/scenes/bad.json: /objects/0/components/0/count: expected an integer, got the text \"many\""},
      {R"({"objects": [{"components": [{"type": "Sample", "offset": [1, 2]}]}]})",
       "content/scenes/bad.json: /objects/0/components/0/offset: expected a vector [x, y, z], got an array of 2"},
      {R"({"objects": [{"components": [{"type": "Sample", "mood": "Sad"}]}]})",
       "content/scenes/bad.json: /objects/0/components/0/mood: unknown constant \"Sad\""},
      {R"({"objects": [{"components": [{"type": "Sample", "end": {"ref": "Ghost"}}]}]})",
       "content/scenes/bad.json: /objects/0/components/0/end: dangling reference \"Ghost\""},
      {R"({"objects": [{"components": [{"type": "Sample", "mask": ["Lava"]}]}]})",
       "content/scenes/bad.json: /objects/0/components/0/mask: unknown layer \"Lava\""},
      {R"({"objects": [{"template": "missing"}]})",
       "content/scenes/bad.json: /objects/0/template: in template \"missing\": content/templates/missing.json: "
       "cannot open file"},
      {R"({"objects": [{"template": "../../etc/passwd"}]})",
       "content/scenes/bad.json: /objects/0/template: in template \"../../etc/passwd\": bad template name"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "content/scenes/bad.json: /objects/0/colour: unknown key \"colour\""},
      {R"({"objects": [{"template": "piece", "override": {"Nose": {"position": [0, 0, 0]}}}]})",
       "content/scenes/bad.json: /objects/0/override/Nose: no child \"Nose\" in the template instance"},
      {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "content/scenes/bad.json:2:16: bad JSON: "},
  };
  for (const auto& c : cases) {
    std::string err = ErrorOf(c.text);
    // A prefix is compared because some messages go on with details the table leaves out, such as
    // the parser's own wording.
    EXPECT_EQ(err.substr(0, std::string(c.expected).size()), c.expected) << "input: " << c.text;
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
  // Nothing of the failed loads is left behind.
  EXPECT_TRUE(World::LiveObjects().empty());
}

TEST_F(LoaderTest, FailedLoadKeepsTheRunningScene) {
  Write("scenes/ok.json", R"({"objects": [{"name": "Stay"}]})");
  SceneManager::LoadSceneNow("ok");
  Write("scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  // The failed load is expected to log, so the sink swallows that output. It is restored before
  // the checks so that later logging is heard again.
  Debug::SetSink([](LogType, const std::string&) {});
  // Unlike LoadSceneNow, this call does not throw to the caller. The load is carried out during
  // the next frame, and its failure is kept in lastError, so a frame has to run before the checks.
  SceneManager::LoadScene("bad");
  Frames(1);
  Debug::ResetSink();
  EXPECT_NE(GameObject::Find("Stay"), nullptr);
  EXPECT_NE(SceneManager::lastError().find("unknown component type"), std::string::npos);
}

// The template lists itself as a child, so expanding it without a check for templates already
// being expanded would recurse without end.
TEST_F(LoaderTest, TemplateThatContainsItselfIsAnError) {
  Write("templates/loop.json", R"({"name": "L", "children": [{"template": "loop"}]})");
  EXPECT_NE(ErrorOf(R"({"objects": [{"template": "loop"}]})").find("contains itself"), std::string::npos);
}
}  // namespace
