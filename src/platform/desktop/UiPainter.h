#pragma once
// Draws the overlay canvases (images, rich-text labels, buttons through their graphics' tints)
// in screen pixels over the 3D view, and the toast over everything.
#include <vector>

#include "platform/desktop/GlResources.h"

class Canvas;
struct ToastView;

class UiPainter {
 public:
  explicit UiPainter(GlResources& gl) : gl_(gl) {}

  // Sets the screen-pixel projection for a `width` x `height` framebuffer.
  void Begin(int width, int height);
  void DrawCanvases(const std::vector<Canvas*>& canvases);
  void DrawToast(const ToastView& toast);

 private:
  void Flush(unsigned texture);
  // A rounded panel from the nine-slice texture, corners of `radius` pixels.
  void Panel(float x0, float y0, float x1, float y1, float radius, Color color);
  GlResources& gl_;
  int width_ = 0, height_ = 0;
};
