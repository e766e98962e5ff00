#pragma once
// The render backend of the windowed game: draws the render model's frame (cameras, renderers,
// overlay canvases) with OpenGL 3.3 core, then the toast, then hands over to `present`.
// Needs a current GL context for its whole life.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderSystem.h"

class FontCache;

class DesktopRenderer final : public RenderBackend {
 public:
  static constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

  DesktopRenderer();
  ~DesktopRenderer() override;

  // False (with `error`) when GL 3.3 or the shaders are missing. A missing font is not fatal:
  // text is then not drawn and fontProblem() says why.
  bool Init(std::string& error, const std::string& fontDir = kDefaultFontDir);
  const std::string& fontProblem() const;
  FontCache& fonts();

  void Draw(const RenderFrame& frame) override;

  // Lines drawn over the scene in the next frame (physics debug drawing), then forgotten.
  void AddDebugLine(const Vector3& from, const Vector3& to, const Color& color);
  // Run at the start of every Draw (to gather debug lines) and after it (to show the frame).
  std::function<void()> beforeDraw;
  std::function<void()> present;
  // True for frames nobody will see (an offscreen run before its screenshot): Draw only presents.
  std::function<bool()> skipDraw;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
