#include "platform/desktop/DesktopRenderer.h"

#include <epoxy/gl.h>

struct DesktopRenderer::Impl {};

DesktopRenderer::DesktopRenderer() : impl_(std::make_unique<Impl>()) {}
DesktopRenderer::~DesktopRenderer() = default;

bool DesktopRenderer::Init(std::string& error) {
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available";
    return false;
  }
  return true;
}

void DesktopRenderer::Render(int w, int h) {
  // Only the backdrop until the scene's meshes, lines and UI are drawn here.
  glViewport(0, 0, w, h);
  glClearColor(0.53f, 0.74f, 0.93f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void DesktopRenderer::HandleEvent(const void*) {}
