#pragma once
// Pointer notifications for UI components. A component implements the interfaces it wants;
// the UI system sends them to the nearest object (from the hit graphic upwards) that has one.
#include "engine/math/Vector2.h"

class GameObject;
class Camera;

struct PointerEventData {
  Vector2 position;                 // screen pixels
  Vector2 pressPosition;            // where the press started
  GameObject* pointerPress = nullptr;    // the object that took the press
  GameObject* pointerCurrentRaycast = nullptr;  // the object of the topmost graphic hit
  const Camera* pressEventCamera = nullptr;     // nullptr on overlay canvases
  int clickCount = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// Sent on release when the pointer is still over the object that took the press.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
