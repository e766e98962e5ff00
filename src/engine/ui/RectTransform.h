#pragma once
// The rectangle of a UI element, kept beside the object's Transform. The element's pivot sits at
// anchoredPosition from its anchor reference point (the anchor rectangle inside the parent's
// rect, interpolated by the pivot); its size is the anchor rectangle's plus sizeDelta. The
// layout writes the Transform's local position, so world space under an overlay canvas is
// screen pixels. Moving the Transform directly (a tween of local or world position) is taken
// as the new anchored position at the next layout; a Transform position given in data is
// replaced by the layout.
#include "engine/Engine.h"

template <class T>
class Reflector;

class Canvas;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  static void Reflect(Reflector<RectTransform>& r);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  // Corners relative to the anchor rectangle's corners.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // In local space, relative to the pivot.
  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 corners[4]) const;
  void GetWorldCorners(Vector3 corners[4]) const;

  // The RectTransform of the parent object, if any.
  RectTransform* parentRect() const;
  // Applies the layout to this Transform (a root canvas places itself on the screen).
  void Sync() const;
  // Sync of this element and every ancestor, so world queries see the current layout.
  void SyncChain() const;

 private:
  Vector2 AnchorReference() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  mutable Vector2 anchoredPosition_{};
  // What the last Sync wrote, to notice a Transform moved by someone else.
  mutable bool synced_ = false;
  mutable Vector2 lastAnchored_{};
  mutable Vector3 lastLocal_{};
  // Layouts ask for these for every element, several times a frame.
  mutable ComponentCache<RectTransform> parentRect_;
  mutable ComponentCache<Canvas> canvas_;
};

class Camera;

struct RectTransformUtility {
  // Inside the element's rectangle, as seen through `cam` (nullptr: screen-space overlay,
  // where world space is screen pixels). Rotated and scaled elements are handled.
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam = nullptr);
  // The point in the element's local space (relative to its pivot); false when the camera's
  // ray misses the element's plane.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector2& localPoint);
  // Screen pixels of a world point (cam nullptr: the point's x and y).
  static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
};
