#pragma once
// The input model fed from SDL events: the left mouse button and the first finger down are
// both pointer 0, further fingers are pointers 1, 2, ...; right and middle buttons are mouse
// buttons 1 and 2; keys map to KeyCode. Positions become drawable pixels from the bottom-left.
// SDL's mouse events synthesised from touches are ignored, so a tap is never seen twice.
//
// A scripted backend (--input) can ride along: it is polled every frame and real pointer
// events are dropped while it drives the pointers; keys still come through.
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/input/InputBackend.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

union SDL_Event;

class SdlInput final : public InputBackend {
 public:
  // `pump` reads the window's event queue and hands each event to Handle (the desktop loop
  // owns the queue because window events are in it too). May be empty (tests).
  explicit SdlInput(std::function<void()> pump = {});

  void Poll() override;
  // Queues what `e` means for the input model; false when it is not an input event.
  bool Handle(const SDL_Event& e);
  // Window size in SDL's coordinates and the drawable size in pixels (high-DPI screens differ).
  void SetView(int windowW, int windowH, int drawableW, int drawableH);
  // Lets go of every held pointer without a click (the window lost the user mid-press).
  void CancelPointers();
  void SetScript(std::unique_ptr<InputBackend> script) { script_ = std::move(script); }
  InputBackend* script() const { return script_.get(); }

  static KeyCode MapKey(int sdlKeycode);

 private:
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromTouch(float nx, float ny) const;
  int PointerForNewFinger() const;

  std::function<void()> pump_;
  std::unique_ptr<InputBackend> script_;
  int windowW_ = 540, windowH_ = 960, drawW_ = 540, drawH_ = 960;
  bool mouseDown_ = false;
  std::unordered_map<long long, int> fingers_;  // SDL finger id -> pointer id
};
