// SDL events as the input model sees them: the left button and the first finger are the same
// pointer 0, y counts from the bottom in drawable pixels, and SDL's mouse events made from
// touches are not seen twice.
#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "platform/desktop/SdlInput.h"
#include "support/EngineFixture.h"

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = nx;
  e.tfinger.y = ny;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class SdlInputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    input_.SetView(270, 480, 540, 960);  // a high-DPI window: two pixels per window unit
  }
  // Feeds the events, then runs a frame so they become the frame's state.
  void Frame(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& e : events) input_.Handle(e);
    Frames(1);
  }
  SdlInput input_;
};

TEST_F(SdlInputTest, MouseAndFirstFingerAreBothPointerZeroInDrawablePixelsFromTheBottom) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> press, release;
    Vector2 at;  // where pointer 0 is pressed
  };
  const Case cases[] = {
      {"left button", {Mouse(SDL_MOUSEBUTTONDOWN, 100, 40)}, {Mouse(SDL_MOUSEBUTTONUP, 100, 40)}, {200, 880}},
      {"first finger", {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f)}, {Finger(SDL_FINGERUP, 7, 0.25f, 0.75f)}, {135, 240}},
      // SDL also reports the touch as a mouse click from its touch mouse: ignored.
      {"touch with synthetic mouse",
       {Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
       {Mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)},
       {270, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame(c.press);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_NEAR(Input::mousePosition().x, c.at.x, 1e-3);
    EXPECT_NEAR(Input::mousePosition().y, c.at.y, 1e-3);
    Frame(c.release);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame({});
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
  }
}

TEST_F(SdlInputTest, FurtherFingersAndOtherButtonsAreTheirOwnPointers) {
  Frame({Finger(SDL_FINGERDOWN, 11, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 12, 0.9f, 0.9f),
         Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_NEAR(Input::GetTouch(1).position.x, 486, 1e-3);
  EXPECT_NEAR(Input::GetTouch(1).position.y, 96, 1e-3);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));

  // The first finger lifts; a new finger takes the free pointer 0 again.
  Frame({Finger(SDL_FINGERUP, 11, 0.1f, 0.1f)});
  Frame({Finger(SDL_FINGERMOTION, 12, 0.8f, 0.9f), Finger(SDL_FINGERDOWN, 13, 0.5f, 0.5f)});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, -54, 1e-3);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(SdlInputTest, KeysMapToKeyCodesAndRepeatsAreNotPresses) {
  struct Case {
    SDL_Keycode sym;
    KeyCode key;
  };
  for (const Case& c : {Case{SDLK_a, KeyCode::A}, Case{SDLK_7, KeyCode::Alpha7}, Case{SDLK_SPACE, KeyCode::Space},
                        Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_LEFT, KeyCode::LeftArrow},
                        Case{SDLK_F5, KeyCode::F5}, Case{SDLK_LSHIFT, KeyCode::LeftShift}}) {
    SCOPED_TRACE(static_cast<int>(c.key));
    EXPECT_EQ(SdlInput::MapKey(c.sym), c.key);
    Frame({Key(SDL_KEYDOWN, c.sym)});
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    Frame({Key(SDL_KEYDOWN, c.sym, true)});
    EXPECT_FALSE(Input::GetKeyDown(c.key));
    EXPECT_TRUE(Input::GetKey(c.key));
    Frame({Key(SDL_KEYUP, c.sym)});
    EXPECT_TRUE(Input::GetKeyUp(c.key));
  }
  EXPECT_EQ(SdlInput::MapKey(SDLK_CAPSLOCK), KeyCode::None);
}

TEST_F(SdlInputTest, LeavingTheWindowLetsGoOfHeldPointersWithoutAClick) {
  Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
  ASSERT_EQ(Input::touchCount(), 2);
  input_.CancelPointers();
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Canceled);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  // The late release SDL may still send changes nothing.
  Frame({Mouse(SDL_MOUSEBUTTONUP, 10, 10), Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

// With a script driving the pointers the real mouse is ignored; keys still count.
class ScriptStub final : public InputBackend {
 public:
  void Poll() override { Input::Queue(InputEvent::PointerDown(0, {11, 22})); }
};

TEST_F(SdlInputTest, AScriptTakesOverThePointers) {
  input_.SetScript(std::make_unique<ScriptStub>());
  input_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
  input_.Handle(Key(SDL_KEYDOWN, SDLK_b));
  input_.Poll();
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_NEAR(Input::mousePosition().x, 11, 1e-3);
  EXPECT_NEAR(Input::mousePosition().y, 22, 1e-3);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
}

}  // namespace
