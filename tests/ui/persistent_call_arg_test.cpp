// Data-wired calls with an int argument: buttons and scene events pass "arg" to methods that
// take one int, copies keep it, and a call whose argument does not fit its method is refused
// when the file loads.
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"
#include "engine/data/SceneEvent.h"
#include "engine/scene/Loader.h"
#include "ui/UiFixture.h"

namespace {

// Writes small JSON templates whose button and scene event call methods on a Picker, loads them
// through Templates::Get and reads from the Picker what arrived. The first test runs the calls on
// an instance and on a copy of it, then makes calls whose argument does not match the method; the
// second checks the load error of each badly wired template. The fixture's sink gathers logged
// errors in errors_, while load errors arrive as exceptions.
class Picker : public Component {
 public:
  // Keeps every argument in order of arrival, so a lost, repeated or reordered call shows up.
  std::vector<int> picks;
  int pings = 0;
  SceneEvent fired;
  void OnPick(int index) { picks.push_back(index); }
  void OnPing() { ++pings; }
  static void Reflect(Reflector<Picker>& r) {
    // These strings are the names that "method" in the JSON and Invoke() use.
    r.Field("fired", &Picker::fired).Method("OnPick", &Picker::OnPick).Method("OnPing", &Picker::OnPing);
  }
};
HW_REGISTER_COMPONENT(Picker)

class PersistentCallArgTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
    Debug::SetSink([this](LogType type, const std::string& line) {
      if (type == LogType::Error) errors_.push_back(line);
    });
  }
  void TearDown() override {
    Debug::ResetSink();
    UiTest::TearDown();
  }
  // A picker with one button whose onClick is `calls`, and `eventCalls` on its scene event.
  void WritePicker(const std::string& name, const std::string& calls, const std::string& eventCalls = "[]") {
    // Both call lists are pasted in as raw JSON, so each must be a complete array.
    Write("templates/" + name + ".json",
          R"({"name": "Menu", "components": [{"type": "Picker", "fired": {"calls": )" + eventCalls + R"(}}],
              "children": [{"name": "Pick", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "Button", "onClick": )" + calls + "}]}]}");
  }
  std::vector<std::string> errors_;
};

TEST_F(PersistentCallArgTest, ButtonsAndSceneEventsPassTheirArgumentAndCopiesKeepIt) {
  // The button sits on the child "Pick", yet "." finds the Picker on "Menu": the reference starts
  // at the template's root, not at the object holding the call.
  const std::string self = R"({"ref": ".", "component": "Picker"})";
  WritePicker("menu",
              "[{\"target\": " + self + ", \"method\": \"OnPick\", \"arg\": 3}, {\"target\": " + self +
                  ", \"method\": \"OnPing\"}, {\"target\": " + self +
                  ", \"method\": \"OnPing\", \"arg\": null}, {\"target\": " + self +
                  ", \"method\": \"OnPick\", \"arg\": -7}]",
              "[{\"target\": " + self + ", \"method\": \"OnPick\", \"arg\": 11}]");
  GameObject* menu = Object::Instantiate(Templates::Get("menu"), canvasGo_->transform());
  auto* picker = menu->GetComponent<Picker>();
  auto* button = menu->transform()->Find("Pick")->gameObject()->GetComponent<Button>();
  button->Press();
  EXPECT_EQ(picker->picks, (std::vector<int>{3, -7}));
  // A null "arg" counts as no argument, so both OnPing calls load and run.
  EXPECT_EQ(picker->pings, 2);
  picker->fired.Invoke(picker);
  EXPECT_EQ(picker->picks, (std::vector<int>{3, -7, 11}));

  // The copy's calls reach the copy's picker with the same arguments.
  GameObject* copy = Object::Instantiate(menu, canvasGo_->transform());
  auto* copyPicker = copy->GetComponent<Picker>();
  copy->transform()->Find("Pick")->gameObject()->GetComponent<Button>()->Press();
  copyPicker->fired.Invoke(copyPicker);
  EXPECT_EQ(copyPicker->picks, (std::vector<int>{3, -7, 11}));
  // Still three: the copy's calls did not reach the original.
  EXPECT_EQ(picker->picks.size(), 3u);
  // Checked here because the calls below log errors on purpose.
  EXPECT_TRUE(errors_.empty());

  // Called without its argument (by name, or a call built in code) it reports and does nothing.
  picker->Invoke("OnPick", 0);
  // The call by name is queued even with a delay of 0, so it needs a frame to run.
  Frames(1);
  PersistentCall bare;
  bare.target = picker;
  bare.method = "OnPick";
  bare.Invoke(picker);
  PersistentCall extra;
  extra.target = picker;
  extra.method = "OnPing";
  extra.arg = 4;
  extra.Invoke(picker);
  EXPECT_EQ(picker->picks.size(), 3u);
  EXPECT_EQ(picker->pings, 2);
  // One report each for the call by name, bare and extra.
  EXPECT_EQ(errors_.size(), 3u);
}

TEST_F(PersistentCallArgTest, ACallWhoseArgumentDoesNotFitItsMethodIsALoadError) {
  // Left open after the comma; each case adds its method and closes the brace.
  const std::string self = R"({"target": {"ref": ".", "component": "Picker"}, )";
  struct Case {
    std::string calls, eventCalls, expected;
  };
  // The path ends in /arg when a given argument is wrong, and at the call itself when it is
  // missing. 3000000000 is whole but above the int limit of 2147483647.
  const Case cases[] = {
      {"[" + self + R"("method": "OnPing", "arg": 2}])", "[]", "/onClick/0/arg: Picker.OnPing takes no argument"},
      {"[" + self + R"("method": "OnPick"}])", "[]", "/onClick/0: Picker.OnPick needs an integer \"arg\""},
      {"[" + self + R"("method": "OnPick", "arg": 2.5}])", "[]", "/onClick/0/arg: expected an integer, got the number 2.5"},
      {"[" + self + R"("method": "OnPick", "arg": "3"}])", "[]", "/onClick/0/arg: expected an integer, got the text \"3\""},
      {"[" + self + R"("method": "OnPick", "arg": 3000000000}])", "[]",
       "/onClick/0/arg: integer out of range: the number 3000000000"},
      {"[]", "[" + self + R"("method": "OnPing", "arg": 1}])", "/fired/calls/0/arg: Picker.OnPing takes no argument"},
      {"[]", "[" + self + R"("method": "OnPick"}])", "/fired/calls/0: Picker.OnPick needs an integer \"arg\""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "bad" + std::to_string(n++);
    WritePicker(name, c.calls, c.eventCalls);
    // Stays empty if the load succeeds, which then fails the prefix check.
    std::string message;
    try {
      Templates::Get(name);
    } catch (const LoadError& e) {
      message = e.what();
    }
    SCOPED_TRACE(c.calls + " " + c.eventCalls);
    EXPECT_EQ(message.rfind("content/templates/" + name + ".json: ", 0), 0u) << message;
    EXPECT_TRUE(message.ends_with(c.expected)) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

}  // namespace
