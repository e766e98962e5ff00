#pragma once
// Where input comes from: a window's event queue, a replayed script. Polled once at the start
// of every frame; it hands what happened since the last poll to Input::Queue.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  virtual void Poll() = 0;
};
