#pragma once
// The frame is drawn multisampled into this target and resolved into the window's framebuffer
// at the end, so edges are smooth the same way in a window and offscreen (whose multisampled
// surfaces do not always resolve).
class GlMsaaTarget {
 public:
  GlMsaaTarget() = default;
  GlMsaaTarget(const GlMsaaTarget&) = delete;
  GlMsaaTarget& operator=(const GlMsaaTarget&) = delete;
  ~GlMsaaTarget() { Release(); }

  // Binds the target (made or remade at this size) for drawing; false when the driver has no
  // multisampled targets, and the frame goes straight into the window.
  bool Bind(int width, int height);
  // Copies the drawn frame into the window's framebuffer and binds that.
  void Resolve();
  // Frames go straight into the window from now on (software GL: four samples cost four times
  // the fill for edges nobody asked to be smooth there).
  void Disable() {
    Release();
    unusable_ = true;
  }

 private:
  void Release();
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool unusable_ = false;
};
