#pragma once
// One thing a backend saw. Pointer positions are screen pixels from the bottom-left. Pointer 0 is
// the primary pointer: the left mouse button or the first finger down.
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, MouseDown, MouseUp, KeyDown, KeyUp };
  Type type = Type::PointerMove;
  int id = 0;  // pointer id, or mouse button (1 right, 2 middle) for MouseDown/MouseUp
  Vector2 position;
  KeyCode key = KeyCode::None;

  static InputEvent PointerDown(int id, Vector2 p) { return {Type::PointerDown, id, p, KeyCode::None}; }
  static InputEvent PointerMove(int id, Vector2 p) { return {Type::PointerMove, id, p, KeyCode::None}; }
  static InputEvent PointerUp(int id, Vector2 p) { return {Type::PointerUp, id, p, KeyCode::None}; }
  static InputEvent PointerCancel(int id) { return {Type::PointerCancel, id, {}, KeyCode::None}; }
  static InputEvent MouseDown(int button) { return {Type::MouseDown, button, {}, KeyCode::None}; }
  static InputEvent MouseUp(int button) { return {Type::MouseUp, button, {}, KeyCode::None}; }
  static InputEvent KeyDown(KeyCode k) { return {Type::KeyDown, 0, {}, k}; }
  static InputEvent KeyUp(KeyCode k) { return {Type::KeyUp, 0, {}, k}; }
};
