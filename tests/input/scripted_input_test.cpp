/*
 * Checks what game code reads from Input, frame by frame, when events come from a script or are
 * queued directly. Play turns script text into the input backend, adds a Recorder and steps frames
 * of 0.05 s; the Recorder samples Input in its Update, and ExpectFrames compares the samples with
 * a table. The backend and the world-to-screen projection are static state, so the fixture clears
 * them after a test. The remaining tests feed in malformed scripts and check the LoadError text.
 */
#include <string>
#include <vector>

#include "engine/data/LoadContext.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "support/EngineFixture.h"

namespace {

// What game code sees in one frame.
struct Seen {
  // On the press frame down and held are both true; on the release frame up is true and held
  // already false.
  bool down, held, up;
  float x, y;
  // A finger still counts in the frame of its release and is gone in the next.
  int touches;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{down " << s.down << ", held " << s.held << ", up " << s.up << ", " << s.x << "," << s.y
            << ", touches " << s.touches << "}";
}

class Recorder : public Component {
 public:
  std::vector<Seen> frames;
  // Grows only in frames with a touch, so it can be shorter than frames.
  std::vector<TouchPhase> phases;
  void Update() override {
    const Vector3 m = Input::mousePosition();
    frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                      m.x, m.y, Input::touchCount()});
    if (Input::touchCount() > 0) phases.push_back(Input::GetTouch(0).phase);
  }
};

class InputTest : public EngineTest {
 protected:
  void TearDown() override {
    Input::SetBackend(nullptr);
    ScriptedInput::worldToScreen = nullptr;
    EngineTest::TearDown();
  }
  // With 0 frames the script is installed but not started, so a test can step it and read Input
  // after each frame. The file name given here is the one that shows up in logged messages.
  Recorder* Play(const std::string& script, int frames) {
    Input::SetBackend(ScriptedInput::FromText(script, "swipe.json"));
    auto* r = GameObject::Create("Recorder")->AddComponent<Recorder>();
    Frames(frames, 0.05);
    return r;
  }
  static void ExpectFrames(const Recorder* r, const std::vector<Seen>& want) {
    // Guards the indexing below. A failed ASSERT leaves this helper only; the calling test carries
    // on.
    ASSERT_EQ(r->frames.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      const Seen& g = r->frames[i];
      const Seen& w = want[i];
      EXPECT_TRUE(g.down == w.down && g.held == w.held && g.up == w.up && g.touches == w.touches &&
                  std::abs(g.x - w.x) < 1e-3f && std::abs(g.y - w.y) < 1e-3f)
          << "frame " << i + 1 << ": got " << g << ", want " << w;
    }
  }
};

TEST_F(InputTest, ScriptedSwipeGivesPressHeldMovesAndReleaseFrameByFrame) {
  // Maps the world swipe onto the screen one: x -1.7 gives 270 - 170 = 100, x -0.5 gives 220, and
  // y -2.8 gives 480 - 280 = 200. Depth is ignored.
  ScriptedInput::worldToScreen = [](const Vector3& w) { return Vector2(270 + 100 * w.x, 480 + 100 * w.y); };
  struct Case {
    const char* name;
    std::string script;
  } cases[] = {
      {"screen", R"({"events": [{"t": 0.1, "type": "swipe", "from": [100, 200], "to": [220, 200], "duration": 0.2}]})"},
      {"world", R"({"events": [{"t": 0.1, "type": "swipe", "from": [-1.7, -2.8, 5], "to": [-0.5, -2.8, 5]}]})"},
  };
  // Frames of 0.05 s; the script clock reads 0 in the first one.
  const std::vector<Seen> want = {
      {false, false, false, 0, 0, 0},       {false, false, false, 0, 0, 0},
      {true, true, false, 100, 200, 1},     {false, true, false, 130, 200, 1},
      {false, true, false, 160, 200, 1},    {false, true, false, 190, 200, 1},
      {false, false, true, 220, 200, 1},    {false, false, false, 220, 200, 0},
  };
  // The press at 0.1 s falls in the third frame. The 120 pixels over 0.2 s make four steps of 30,
  // and the last step is the release itself. The world case gives no duration and must match, so
  // it relies on the default being 0.2 s.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    Recorder* r = Play(c.script, 8);
    ExpectFrames(r, want);
    EXPECT_EQ(r->phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                                  TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_TRUE(static_cast<ScriptedInput*>(Input::backend())->finished());
  }
}

// Events that share a time are spread out so that the game can see both press and release. The tap
// goes down in frame 1 and up in frame 2; the key waits its turn, goes down in frame 2 along with
// the tap's release, and up in frame 3.
TEST_F(InputTest, PressAndReleaseOfOneFrameLandInSuccessiveFrames) {
  Recorder* r = Play(R"({"events": [
      {"t": 0, "type": "tap", "x": 10, "y": 20},
      {"t": 0, "type": "key_down", "key": "Space"}, {"t": 0, "type": "key_up", "key": "Space"}]})",
                     0);
  std::vector<std::string> keys;
  for (int i = 0; i < 3; ++i) {
    Frames(1, 0.05);
    keys.push_back(std::string(Input::GetKeyDown(KeyCode::Space) ? "down" : "") +
                   (Input::GetKey(KeyCode::Space) ? "held" : "") + (Input::GetKeyUp(KeyCode::Space) ? "up" : ""));
  }
  ExpectFrames(r, {{true, true, false, 10, 20, 1}, {false, false, true, 10, 20, 1}, {false, false, false, 10, 20, 0}});
  EXPECT_EQ(keys, (std::vector<std::string>{"", "downheld", "up"}))
      << "the key events queue behind the tap's release";
}

// The mouse follows finger 0 and stays at 10,10 while finger 1 is down at 300,300. In the third
// frame finger 0 is released but still counted, hence two touches.
TEST_F(InputTest, SecondFingerIsATouchButNotTheMouse) {
  Recorder* r = Play(R"({"events": [
      {"t": 0, "type": "down", "x": 10, "y": 10},
      {"t": 0.05, "type": "down", "pointer": 1, "x": 300, "y": 300},
      {"t": 0.1, "type": "up", "x": 10, "y": 10}]})",
                     4);
  ExpectFrames(r, {{true, true, false, 10, 10, 1}, {false, true, false, 10, 10, 2},
                   {false, false, true, 10, 10, 2}, {false, false, false, 10, 10, 1}});
  ASSERT_EQ(Input::touchCount(), 1);
  // The index into the touches is not the finger number: finger 1 has moved up to index 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, SwallowedPressIsHiddenFromTheGameUntilReleased) {
  Input::Queue(InputEvent::PointerDown(0, {5, 5}));
  Frames(1);
  Input::Swallow(0);  // as the UI does when the press lands on a button
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 0);
  // Swallowing hides the press from the mouse and touch queries, while the pointer itself still
  // reads as pressed.
  ASSERT_NE(Input::pointer(0), nullptr);
  EXPECT_TRUE(Input::pointer(0)->pressed);
  Input::Queue(InputEvent::PointerUp(0, {5, 5}));
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // The swallowed release ended the hiding, so a new press gets through.
  Input::Queue(InputEvent::PointerDown(0, {7, 7}));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, ScriptMistakesAreOneLineWithFileAndPath) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"events": [{"t": 1, "type": "drag", "x": 1, "y": 2}]})",
       "s.json: /events/0/type: unknown event type \"drag\" (expected down, move, up, tap, swipe, key_down or key_up)"},
      {R"({"events": [{"type": "down", "x": 1, "y": 2}]})", "s.json: /events/0: missing \"t\" (seconds)"},
      {R"({"events": [{"t": -1, "type": "up", "x": 1, "y": 2}]})", "s.json: /events/0/t: must be at least 0, got -1"},
      {R"({"events": [{"t": 0, "type": "down", "x": 1}]})",
       "s.json: /events/0: needs \"x\" and \"y\" (screen pixels) or \"world\""},
      {R"({"events": [{"t": 0, "type": "move", "x": 1, "y": 2, "tt": 3}]})",
       "s.json: /events/0/tt: unknown field for a \"move\" event"},
      {R"({"events": [{"t": 0, "type": "swipe", "from": [1, 2], "to": [1, 2, 3, 4]}]})",
       "s.json: /events/0/to: expected [x, y] in screen pixels or [x, y, z] in the world, got an array"},
      {R"({"events": [{"t": 0, "type": "key_down", "key": "Spacebar"}]})",
       "s.json: /events/0/key: unknown key the text \"Spacebar\" (key names: Space, Escape, Return, A..Z, "
       "Alpha0..Alpha9, UpArrow, ...)"},
      {R"({"evnts": []})", "s.json: /evnts: unknown field (a script holds only \"events\")"},
  };
  for (const auto& c : cases) {
    try {
      ScriptedInput::FromText(c.text, "s.json");
      // Without this, a script that is wrongly accepted would pass the test.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  Write("input/bad.json", "{\"events\": [\n  {\"t\": 0,}\n]}");
  try {
    ScriptedInput::FromFile((dir_ / "input/bad.json").string());
    ADD_FAILURE() << "no error for bad JSON";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("bad.json:2:"), std::string::npos) << e.what();
  }
}

// Values at the edges of the number types. 1e400 overflows a double and fails in the parser, while
// 1e39 fits a double but not a float and is reported by field. 4294967296 is 2^32, which would
// become finger 0 if cut to 32 bits. The NUL follows 14 characters, hence column 15.
TEST_F(InputTest, HostileScriptsAreOneLineErrorsNotAborts) {
  struct Case {
    std::string text;
    const char* error;  // how the message starts
  } cases[] = {
      {R"({"events": [{"t": 1e400, "type": "tap", "x": 1, "y": 1}]})", "s.json: bad JSON: number overflow"},
      {R"({"events": [{"t": 0, "type": "tap", "x": 1e39, "y": 1}]})", "s.json: /events/0/x: number out of range"},
      {R"({"events": [{"t": 0, "type": "swipe", "from": [1, 2], "to": [0, -1e300, 0]}]})",
       "s.json: /events/0/to/1: number out of range"},
      {R"({"events": [{"t": 0, "type": "tap", "pointer": 18446744073709551615, "x": 1, "y": 1}]})",
       "s.json: /events/0/pointer: expected a finger number 0 to 9"},
      {R"({"events": [{"t": 0, "type": "tap", "pointer": 4294967296, "x": 1, "y": 1}]})",
       "s.json: /events/0/pointer: expected a finger number 0 to 9"},
      {R"({"events": [{"t": 1e300, "type": "tap", "x": 1, "y": 1}]})", "s.json: /events/0/t: at most 1e9 seconds"},
      {R"({"events": [{"t": 0, "type": "swipe", "from": [1, 2], "to": [3, 4], "duration": 1e12}]})",
       "s.json: /events/0/duration: at most 1e9 seconds"},
      {std::string(R"({"events": []})") + '\0' + "junk", "s.json:1:15: bad JSON: a NUL byte"},
      {std::string(20000, '[') + std::string(20000, ']'), "s.json: nested deeper than"},
  };
  for (const auto& c : cases) {
    try {
      ScriptedInput::FromText(c.text, "s.json");
      ADD_FAILURE() << "no error for " << c.text.substr(0, 80);
    } catch (const LoadError& e) {
      // Compares just the start of the message, as the table holds prefixes.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.error).size()), c.error) << c.text.substr(0, 80);
    }
  }
}

TEST_F(InputTest, WorldPointWithoutProjectionIsReportedAndSkipped) {
  std::vector<std::string> lines;
  Debug::SetSink([&](LogType, const std::string& l) { lines.push_back(l); }, true);
  Recorder* r = Play(R"({"events": [{"t": 0, "type": "tap", "world": [0, 0, 0]}]})", 2);
  // The sink holds a reference to the local lines, so it is removed before the checks.
  Debug::ResetSink();
  // A tap is a press and a release, yet the missing projection is logged once.
  EXPECT_EQ(lines, std::vector<std::string>{
                       "swipe.json: /events/0: a world point needs a world-to-screen projection and none is set"});
  EXPECT_EQ(r->frames[0].down, false);
  EXPECT_EQ(r->frames[1].touches, 0);
}

}  // namespace
