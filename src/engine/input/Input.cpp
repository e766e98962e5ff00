/*
 * Turns queued input events into a per-frame picture of pointers, mouse buttons and keys, which
 * the Input queries then read. Events wait in a queue until BeginFrame clears the previous frame's
 * one-frame flags, polls the backend and applies events in order. Applying stops at the first
 * event that would hide a press or release from this frame, and the rest wait for the next one.
 * Mouse button 0 and pointer 0 are the same thing, so swallowing that pointer also hides the
 * button from the queries.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <deque>

namespace {

// held lasts from press to release; down and up are cleared at the start of each frame.
struct Button {
  bool held = false;
  bool down = false;
  bool up = false;
};

constexpr int kKeySlots = 512;

struct State {
  std::vector<PointerState> pointers;
  Vector2 mouse;
  Button mouseButtons[3];  // [0] stays unused: button 0 is pointer 0
  Button keys[kKeySlots];
  std::deque<InputEvent> queue;
  std::unique_ptr<InputBackend> backend;
};

State& S() {
  static State s;
  return s;
}

PointerState* Find(int id) {
  for (auto& p : S().pointers)
    if (p.id == id) return &p;
  return nullptr;
}

// The button queries read pointer 0 through this, so a swallowed pointer looks to them as if it
// weren't there.
const PointerState* Visible(int id) {
  const PointerState* p = Find(id);
  return p && !p->swallowed ? p : nullptr;
}

// Several moves in one frame add up: x going from 10 to 12 to 15 leaves a delta of 5. The phase
// changes just from Stationary, so a pointer that began this frame still reports Began after
// moving.
void MoveTo(PointerState& p, Vector2 pos) {
  const Vector2 d = pos - p.position;
  if (d.x == 0 && d.y == 0) return;
  p.deltaPosition += d;
  p.position = pos;
  if (p.phase == TouchPhase::Stationary) p.phase = TouchPhase::Moved;
}

// False: a second press/release of the same thing this frame, which waits for the next one.
bool Press(Button& b) {
  // A repeated press while held is consumed without setting down again.
  if (b.held) return true;
  if (b.up) return false;
  b.held = b.down = true;
  return true;
}
bool Release(Button& b) {
  if (!b.held) return true;
  if (b.down) return false;
  b.held = false;
  b.up = true;
  return true;
}

// Null for code 0, negative codes and codes past the table; callers treat that as a key that isn't
// pressed.
Button* KeySlot(KeyCode k) {
  const int i = static_cast<int>(k);
  return i > 0 && i < kKeySlots ? &S().keys[i] : nullptr;
}

// Returns true when the event is used up, even if it had no effect, and false when it must stay at
// the front of the queue.
bool Apply(const InputEvent& e) {
  State& s = S();
  using T = InputEvent::Type;
  switch (e.type) {
    case T::PointerDown: {
      if (e.id == 0) s.mouse = e.position;
      PointerState* p = Find(e.id);
      // A second down for a held pointer counts as a move, so no duplicate entry appears.
      if (p && p->held) {
        MoveTo(*p, e.position);
        return true;
      }
      // The old entry must stay readable for the rest of this frame. BeginFrame erases it, and the
      // waiting press then creates a new one.
      if (p) return false;  // released this frame
      PointerState n;
      n.id = e.id;
      n.position = n.pressPosition = e.position;
      n.phase = TouchPhase::Began;
      n.held = n.pressed = true;
      s.pointers.push_back(n);
      return true;
    }
    case T::PointerMove: {
      // The mouse position follows pointer 0 even when it isn't pressed, while pointer entries
      // move just while held.
      if (e.id == 0) s.mouse = e.position;
      if (PointerState* p = Find(e.id); p && p->held) MoveTo(*p, e.position);
      return true;
    }
    case T::PointerUp:
    case T::PointerCancel: {
      PointerState* p = Find(e.id);
      const bool cancel = e.type == T::PointerCancel;
      if (!p || !p->held) {
        if (e.id == 0 && !cancel) s.mouse = e.position;
        return true;
      }
      // A quick tap is spread over frames: down and up queued together show pressed in frame 1 and
      // released in frame 2, and the entry is gone in frame 3.
      if (p->pressed) return false;
      // A cancel carries no position into the state; the pointer ends where it last was.
      if (!cancel) {
        if (e.id == 0) s.mouse = e.position;
        MoveTo(*p, e.position);
      }
      p->held = false;
      p->released = true;
      p->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
      return true;
    }
    case T::MouseDown:
    case T::MouseUp: {
      const bool down = e.type == T::MouseDown;
      // Rerouted to pointer 0 at the last known mouse position, so a mouse click follows the same
      // path as a touch.
      if (e.id == 0) return Apply(down ? InputEvent::PointerDown(0, s.mouse) : InputEvent::PointerUp(0, s.mouse));
      if (e.id < 0 || e.id > 2) return true;
      return down ? Press(s.mouseButtons[e.id]) : Release(s.mouseButtons[e.id]);
    }
    case T::KeyDown:
    case T::KeyUp: {
      Button* b = KeySlot(e.key);
      if (!b) return true;
      return e.type == T::KeyDown ? Press(*b) : Release(*b);
    }
  }
  return true;
}

bool MouseKey(KeyCode k, int& button) {
  const int i = static_cast<int>(k) - static_cast<int>(KeyCode::Mouse0);
  if (i < 0 || i > 2) return false;
  button = i;
  return true;
}

}  // namespace

bool Input::GetMouseButton(int button) {
  if (button == 0) {
    const auto* p = Visible(0);
    return p && p->held;
  }
  return button > 0 && button < 3 && S().mouseButtons[button].held;
}

bool Input::GetMouseButtonDown(int button) {
  if (button == 0) {
    const auto* p = Visible(0);
    return p && p->pressed;
  }
  return button > 0 && button < 3 && S().mouseButtons[button].down;
}

bool Input::GetMouseButtonUp(int button) {
  if (button == 0) {
    const auto* p = Visible(0);
    return p && p->released;
  }
  return button > 0 && button < 3 && S().mouseButtons[button].up;
}

Vector3 Input::mousePosition() { return Vector3(S().mouse, 0); }

int Input::touchCount() {
  return static_cast<int>(std::count_if(S().pointers.begin(), S().pointers.end(),
                                        [](const PointerState& p) { return !p.swallowed; }));
}

Touch Input::GetTouch(int index) {
  for (const auto& p : S().pointers) {
    if (p.swallowed) continue;
    // The index counts visible pointers, so swallowed ones leave no gap. A negative or too large
    // index falls through to the default Touch.
    if (index-- == 0) return Touch{p.id, p.position, p.deltaPosition, p.phase};
  }
  return Touch{};
}

bool Input::GetKey(KeyCode key) {
  // Mouse key codes are answered by the button queries, since the key table doesn't record mouse
  // buttons.
  if (int b; MouseKey(key, b)) return GetMouseButton(b);
  const Button* s = KeySlot(key);
  return s && s->held;
}

bool Input::GetKeyDown(KeyCode key) {
  if (int b; MouseKey(key, b)) return GetMouseButtonDown(b);
  const Button* s = KeySlot(key);
  return s && s->down;
}

bool Input::GetKeyUp(KeyCode key) {
  if (int b; MouseKey(key, b)) return GetMouseButtonUp(b);
  const Button* s = KeySlot(key);
  return s && s->up;
}

bool Input::anyKey() {
  for (const auto& k : S().keys)
    if (k.held) return true;
  // Of the pointers, just pointer 0 counts here, through button 0.
  return GetMouseButton(0) || GetMouseButton(1) || GetMouseButton(2);
}

bool Input::anyKeyDown() {
  for (const auto& k : S().keys)
    if (k.down) return true;
  return GetMouseButtonDown(0) || GetMouseButtonDown(1) || GetMouseButtonDown(2);
}

// Unlike the touch queries, this list and pointer() include swallowed entries.
const std::vector<PointerState>& Input::pointers() { return S().pointers; }

const PointerState* Input::pointer(int id) { return Find(id); }

// The mark lives in the pointer's entry and disappears with it after release. An unknown id is
// ignored.
void Input::Swallow(int pointerId) {
  if (PointerState* p = Find(pointerId)) p->swallowed = true;
}

void Input::Queue(const InputEvent& e) { S().queue.push_back(e); }

void Input::SetBackend(std::unique_ptr<InputBackend> backend) { S().backend = std::move(backend); }

InputBackend* Input::backend() { return S().backend.get(); }

// Call once per frame, before the queries. Released pointers go first, then the one-frame flags
// are reset, and events are applied last; resetting after applying would wipe out the new presses.
void Input::BeginFrame() {
  State& s = S();
  std::erase_if(s.pointers, [](const PointerState& p) { return p.released; });
  for (auto& p : s.pointers) {
    p.pressed = false;
    p.deltaPosition = Vector2();
    p.phase = TouchPhase::Stationary;
  }
  for (auto& b : s.mouseButtons) b.down = b.up = false;
  for (auto& k : s.keys) k.down = k.up = false;
  // Polling comes before the queue is drained, so events a backend queues here take effect in this
  // frame.
  if (s.backend) s.backend->Poll();
  while (!s.queue.empty() && Apply(s.queue.front())) s.queue.pop_front();
}

// Drops all input state and waiting events but keeps the backend installed.
void Input::Reset() {
  State& s = S();
  s.pointers.clear();
  s.mouse = Vector2();
  for (auto& b : s.mouseButtons) b = Button{};
  for (auto& k : s.keys) k = Button{};
  s.queue.clear();
}
