#pragma once
// Draws the world's render and UI models with OpenGL 3.3 core (shaders in the GLES 3.0 subset).
#include <memory>
#include <string>

class DesktopRenderer {
 public:
  DesktopRenderer();
  ~DesktopRenderer();
  bool Init(std::string& error);
  void Render(int drawableWidth, int drawableHeight);
  // Raw SDL_Event*, for overlays that react to the window (resizes).
  void HandleEvent(const void* sdlEvent);
  bool debugPhysics = false;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
