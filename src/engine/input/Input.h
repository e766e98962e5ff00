#pragma once
// Pointer, touch and keyboard state of the current frame. A backend queues events between
// frames; at the start of each frame (before Start and Update) they become this frame's state.
// A press and a release of the same pointer, button or key never land in one frame: the later
// one (and everything queued after it) waits for the next frame, so no click goes unseen.
//
// Pointer 0 (the left mouse button or the first finger) is reported both as mouse button 0 and
// as a touch; other fingers are further touches. A pointer the UI swallowed (a press that began
// on a button) is hidden from the game's queries until it is released.
#include <memory>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Vector3.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// Raw state of a pointer that is held or was released this frame (swallowed ones included).
struct PointerState {
  int id = 0;
  Vector2 position;
  Vector2 deltaPosition;
  Vector2 pressPosition;
  TouchPhase phase = TouchPhase::Began;
  bool held = false;
  bool pressed = false;   // went down this frame
  bool released = false;  // went up (or was cancelled) this frame
  bool swallowed = false;
};

class Input {
 public:
  // 0 left (pointer 0), 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels from the bottom-left, z = 0: where pointer 0 last was.
  static Vector3 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);  // index < touchCount(), in the order the fingers went down
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // For the UI: every pointer, and hiding a press from the game.
  static const std::vector<PointerState>& pointers();
  static const PointerState* pointer(int id);
  static void Swallow(int pointerId);

  // Backends.
  static void Queue(const InputEvent& e);
  static void SetBackend(std::unique_ptr<InputBackend> backend);  // kept across World::Reset
  static InputBackend* backend();

  // Frame start (the input system): polls the backend and applies the queued events.
  static void BeginFrame();
  // Forgets the state and the queued events; the backend stays.
  static void Reset();
};
