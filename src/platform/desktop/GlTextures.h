#pragma once
// GPU copies of the game's textures, uploaded on first use and again when a texture's version
// changes. File textures (content/textures/<name>.png) are decoded with stb_image; generated
// ones upload their pixels. Also holds the renderer's own procedural textures.
#include <string>
#include <unordered_map>

#include "platform/desktop/ProceduralTextures.h"

class Texture;

class GlTextures {
 public:
  GlTextures() = default;
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;
  ~GlTextures();

  void CreateBuiltIns();
  // The GL texture of `t`; 0 when it has no usable image (a placeholder, a broken file).
  unsigned Get(Texture* t);

  unsigned white() const { return white_; }
  unsigned rope() const { return rope_; }
  unsigned softDot() const { return softDot_; }
  unsigned softStrip() const { return softStrip_; }
  unsigned panel() const { return panel_; }

  // Uploads RGBA8 bottom-up rows; `repeat` wraps, `smooth` filters with mipmaps.
  static unsigned Upload(const PixelImage& image, bool repeat, bool smooth);

 private:
  struct Entry {
    unsigned id = 0;
    int version = -1;
    bool failed = false;
  };
  std::unordered_map<const Texture*, Entry> entries_;
  unsigned white_ = 0, rope_ = 0, softDot_ = 0, softStrip_ = 0, panel_ = 0;
};
