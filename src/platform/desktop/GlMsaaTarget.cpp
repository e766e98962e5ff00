/*
 * Draws into multisampled colour and depth renderbuffers and blits the result to framebuffer 0.
 * Bind comes first each frame, and Resolve belongs only after a Bind that returned true, since it
 * copies the size stored there. A failure sets unusable_, after which Bind returns false without
 * trying again.
 */
#include "platform/desktop/GlMsaaTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

void GlMsaaTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
}

bool GlMsaaTarget::Bind(int w, int h) {
  if (unusable_) return false;
  if (fbo_ && w == width_ && h == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
  }
  Release();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Four samples at most; a driver limit of 0 or 1 gives no smoothing and counts as unsupported.
  const int samples = std::min(4, static_cast<int>(maxSamples));
  if (samples < 2) {
    unusable_ = true;
    return false;
  }
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Unbinding first leaves the caller drawing to the window once the target is deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Release();
    unusable_ = true;
    return false;
  }
  width_ = w;
  height_ = h;
  return true;
}

void GlMsaaTarget::Resolve() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A multisample resolve needs source and destination rectangles of equal size. Depth is not
  // copied.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
