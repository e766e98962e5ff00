#pragma once
// Fonts through SDL2_ttf (DejaVu Sans by default) and a glyph atlas in GL textures. Layout
// metrics are taken at a reference size and scaled, so TextMeasure answers the same whatever
// size the glyphs are finally rasterised at; glyphs are rasterised at the pixel size they
// cover on screen.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/ui/TextLayout.h"
#include "platform/desktop/BatchVertex.h"

struct _TTF_Font;

class FontCache {
 public:
  struct Glyph {
    unsigned texture = 0;  // atlas page; 0: nothing to draw (a space)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the glyph's top row
    int width = 0, height = 0;             // raster pixels
    int offsetX = 0;                       // left edge relative to the pen
  };

  // Quads grouped by atlas page.
  using Quads = std::map<unsigned, std::vector<BatchVertex>>;

  struct TextStyleIn {
    std::string font;
    float fontSize = 36;
    float pixelsPerUnit = 1;      // screen pixels per local unit, to pick the raster size
    Color color = Color::white;   // the label's colour (runs without their own colour)
    Color tint = Color::white;    // multiplies every run's colour
  };

  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Starts SDL_ttf and opens the default font; false (with `error`) when it cannot.
  bool Open(const std::string& fontDir, std::string& error);
  // Makes TextMeasure use these metrics (and forgets them again on destruction).
  void InstallMeasure();

  float Advance(const std::string& font, char32_t cp, float fontSize, bool bold);
  float LineHeight(const std::string& font, float fontSize);
  float Ascent(const std::string& font, float fontSize);

  const Glyph* GetGlyph(const std::string& font, bool bold, bool italic, int pixelSize, char32_t cp);

  // Quads for a laid-out label. `layout` is in the label's local space, `toWorld` maps it to
  // where it is drawn; `white` is the texture used for underlines.
  void AppendText(const ParsedText& text, const TextLayoutResult& layout, const TextStyleIn& style,
                  const Matrix4x4& toWorld, unsigned white, Quads& out);

 private:
  struct Face;
  struct Page;
  Face& FaceFor(const std::string& font, bool bold, bool italic);
  _TTF_Font* Sized(Face& face, int size);
  bool Place(int w, int h, unsigned& texture, int& x, int& y);

  std::string fontDir_;
  bool open_ = false;
  bool measureInstalled_ = false;
  std::unordered_map<std::string, std::unique_ptr<Face>> faces_;  // by resolved key
  std::unordered_map<std::string, Face*> resolved_;               // font name + style -> face
  std::vector<std::unique_ptr<Page>> pages_;
  std::unordered_map<std::string, Glyph> glyphs_;
  std::set<std::string> warned_;  // unknown font names, told once
};
