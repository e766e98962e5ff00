#pragma once
// The root of a UI tree, drawn over the 3D view. A root canvas places itself on the screen:
// its rect is the screen divided by the scale factor, its transform sits at the screen centre,
// scaled by that factor, so every element below has screen pixels as world space. With
// ScaleWithScreenSize the factor blends (in log space) between the screen-to-reference width and
// height ratios by matchWidthOrHeight (0 width, 1 height). Root canvases are expected at the
// top of the hierarchy (or under unscaled parents).
#include <vector>

#include "engine/Engine.h"
#include "engine/data/EnumTraits.h"

template <class T>
class Reflector;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay = 0 };
HW_ENUM_NAMES(RenderMode, {"ScreenSpaceOverlay", 0})
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
HW_ENUM_NAMES(CanvasScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1})

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;  // higher draws on top and is hit first
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  Vector2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;
  float constantScaleFactor = 1;

  static void Reflect(Reflector<Canvas>& r);
  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;

  // No canvas above this one.
  bool isRootCanvas() const;
  // The root canvas this canvas belongs to (itself when root).
  Canvas* rootCanvas() const;
  float scaleFactor() const;
  // Size of the root rect in canvas units.
  Vector2 size() const;
  // Puts a root canvas's transform on the screen (done by the layout; public for tests).
  void PlaceOnScreen() const;
  // Enabled graphics on active objects below this canvas, in draw order (later on top).
  std::vector<Graphic*> GraphicsInDrawOrder() const;

  // Enabled root canvases on active objects, lowest sortingOrder first (ties: enable order).
  static std::vector<Canvas*> DrawOrder();
  // Lays out every active RectTransform under the root canvases whose hierarchy, screen or
  // scale changed since their last layout.
  static void ForceUpdateCanvases();

 private:
  static void CollectDrawOrder(std::vector<Canvas*>& out);
  // What the last layout saw: the same again gives the same layout.
  bool laidOut_ = false;
  uint64_t laidOutVersion_ = 0;
  int laidOutWidth_ = 0;
  int laidOutHeight_ = 0;
  float laidOutScale_ = 0;
};
