/*
 * Rasterises glyphs on demand into GL atlas pages and turns laid-out text into textured triangles.
 * Open comes first; InstallMeasure then routes TextMeasure's questions to Advance and LineHeight.
 * Measuring and drawing both go through FaceFor, which maps a font name and style to a file, and
 * Sized, which opens that file at one size. AppendText asks GetGlyph for each glyph box, and on a
 * miss GetGlyph renders the glyph and has Place find room for it. Lookups are cached until
 * destruction, failed ones included.
 */
#include "platform/desktop/FontCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/render/AssetName.h"
#include "engine/scene/Loader.h"

namespace {
constexpr int kReferenceSize = 64;  // metrics are read at this size and scaled
constexpr int kPageSize = 1024;

// File names without the extension; `name` is both the regular file and the name a label asks for.
struct Family {
  const char* name;
  const char* bold;
  const char* italic;
  const char* boldItalic;
};
constexpr Family kFamilies[] = {
    {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique", "DejaVuSans-BoldOblique"},
    {"DejaVuSansCondensed", "DejaVuSansCondensed-Bold", "DejaVuSansCondensed-Oblique",
     "DejaVuSansCondensed-BoldOblique"},
    {"DejaVuSansMono", "DejaVuSansMono-Bold", "DejaVuSansMono-Oblique", "DejaVuSansMono-BoldOblique"},
    {"DejaVuSerif", "DejaVuSerif-Bold", "DejaVuSerif-Italic", "DejaVuSerif-BoldItalic"},
};

bool IsBlank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == '\n' || cp == '\r'; }
}  // namespace

// One font file with one synthesised style. `sizes` also holds null for sizes that failed to open.
struct FontCache::Face {
  std::string path;
  int style = TTF_STYLE_NORMAL;  // synthesised when the family has no file for the style
  std::map<int, TTF_Font*> sizes;
  std::unordered_map<char32_t, int> advance;  // at the reference size
  int lineSkip = 0, ascent = 0;
};

// Filled in shelves: x is the next free column, shelfY the top of the current shelf and shelfH its
// tallest glyph so far.
struct FontCache::Page {
  GLuint texture = 0;
  int x = 0, shelfY = 0, shelfH = 0;
};

FontCache::FontCache() = default;

// The measuring callbacks capture this object, so they are removed first, and fonts must be closed
// before TTF_Quit. Deleting the pages needs the GL context to be current still.
FontCache::~FontCache() {
  if (measureInstalled_) TextMeasure::Reset();
  for (auto& [key, face] : faces_)
    for (auto& [size, font] : face->sizes) TTF_CloseFont(font);
  for (auto& p : pages_) glDeleteTextures(1, &p->texture);
  if (open_) TTF_Quit();
}

bool FontCache::Open(const std::string& fontDir, std::string& error) {
  fontDir_ = fontDir;
  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return false;
  }
  // Must be set before FaceFor: Sized opens nothing until then and would cache the null.
  open_ = true;
  Face& f = FaceFor("", false, false);
  if (!Sized(f, kReferenceSize)) {
    error = "cannot open the font " + f.path + ": " + TTF_GetError();
    return false;
  }
  return true;
}

void FontCache::InstallMeasure() {
  TextMeasure::Set([this](const std::string& font, char32_t cp, float size, bool bold) { return Advance(font, cp, size, bold); },
                   [this](const std::string& font, float size) { return LineHeight(font, size); });
  measureInstalled_ = true;
}

// Two cache levels: resolved_ remembers the requested name and style, faces_ the file and
// synthesised style. Different requests can thus share a face: an empty name and an unknown one
// both end at the regular DejaVuSans file.
FontCache::Face& FontCache::FaceFor(const std::string& font, bool bold, bool italic) {
  const std::string key = font + (bold ? "|b" : "|") + (italic ? "i" : "");
  if (auto it = resolved_.find(key); it != resolved_.end()) return *it->second;

  std::string path;
  int style = TTF_STYLE_NORMAL;
  auto synth = [&] { style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0); };
  // The game's own fonts first (content/fonts/<name>.ttf), then the DejaVu families.
  if (!font.empty() && IsSafeAssetName(font) && std::filesystem::exists(ContentPath("fonts/" + font + ".ttf"))) {
    path = ContentPath("fonts/" + font + ".ttf");
    synth();
  } else {
    const Family* fam = &kFamilies[0];
    bool known = font.empty();
    for (const Family& f : kFamilies)
      if (font == f.name) {
        fam = &f;
        known = true;
      }
    // insert reports true only the first time, so a name asked for again in another style does not
    // warn twice.
    if (!known && warned_.insert(font).second)
      Debug::LogWarning("font \"" + font + "\": not found, drawing with " + fam->name);
    const char* file = bold && italic ? fam->boldItalic : bold ? fam->bold : italic ? fam->italic : fam->name;
    path = fontDir_ + "/" + file + ".ttf";
    // Without a file for the style, the regular file is used and SDL_ttf imitates bold or italic.
    if (!std::filesystem::exists(path)) {
      path = fontDir_ + "/" + fam->name + ".ttf";
      synth();
    }
  }
  const std::string faceKey = path + "#" + std::to_string(style);
  auto& slot = faces_[faceKey];
  if (!slot) {
    slot = std::make_unique<Face>();
    slot->path = path;
    slot->style = style;
    // If the font cannot be opened, lineSkip and ascent stay 0, which makes LineHeight and Ascent
    // use their fallback ratios.
    if (TTF_Font* ref = Sized(*slot, kReferenceSize)) {
      slot->lineSkip = TTF_FontLineSkip(ref);
      slot->ascent = TTF_FontAscent(ref);
    }
  }
  resolved_[key] = slot.get();
  return *slot;
}

// A failed open is stored as null too, so a missing file is tried once per size rather than on
// every glyph.
TTF_Font* FontCache::Sized(Face& face, int size) {
  if (auto it = face.sizes.find(size); it != face.sizes.end()) return it->second;
  TTF_Font* f = open_ ? TTF_OpenFont(face.path.c_str(), size) : nullptr;
  if (f) {
    TTF_SetFontStyle(f, face.style);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  }
  face.sizes[size] = f;
  return f;
}

// Scales the advance cached at size 64: 38 there becomes 38 * 36 / 64 = 21.375 at font size 36. If
// no font or metrics are available, half the reference size, 32, stands in.
float FontCache::Advance(const std::string& font, char32_t cp, float fontSize, bool bold) {
  Face& f = FaceFor(font, bold, false);
  auto it = f.advance.find(cp);
  if (it == f.advance.end()) {
    int adv = kReferenceSize / 2;
    if (TTF_Font* ref = Sized(f, kReferenceSize)) {
      const Uint32 c = TTF_GlyphIsProvided32(ref, cp) || IsBlank(cp) ? cp : U'?';
      int minx, maxx, miny, maxy;
      if (TTF_GlyphMetrics32(ref, c, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = kReferenceSize / 2;
    }
    it = f.advance.emplace(cp, adv).first;
  }
  return static_cast<float>(it->second) * fontSize / kReferenceSize;
}

// Takes the regular face, so bold or italic runs do not change the line height. Without a font the
// ratio is 1.2, giving 43.2 at size 36.
float FontCache::LineHeight(const std::string& font, float fontSize) {
  const Face& f = FaceFor(font, false, false);
  return (f.lineSkip > 0 ? f.lineSkip : kReferenceSize * 1.2f) * fontSize / kReferenceSize;
}

float FontCache::Ascent(const std::string& font, float fontSize) {
  const Face& f = FaceFor(font, false, false);
  return (f.ascent > 0 ? f.ascent : kReferenceSize * 0.8f) * fontSize / kReferenceSize;
}

// Packs rectangles left to right on shelves. After a 30x40 and a 20x50 the next x is 50 and the
// shelf is 50 high, so the following shelf starts 50 lower. Only the newest page is tried;
// anything larger than a page returns false and leaves the outputs untouched.
bool FontCache::Place(int w, int h, unsigned& texture, int& x, int& y) {
  if (w > kPageSize || h > kPageSize) return false;
  Page* p = pages_.empty() ? nullptr : pages_.back().get();
  if (p && p->x + w > kPageSize) {
    p->shelfY += p->shelfH;
    p->x = 0;
    p->shelfH = 0;
  }
  if (!p || p->shelfY + h > kPageSize) {
    auto page = std::make_unique<Page>();
    glGenTextures(1, &page->texture);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    // Passing no data would leave the texels undefined; zeros make the unused gaps transparent to
    // linear filtering.
    std::vector<std::uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pages_.push_back(std::move(page));
    p = pages_.back().get();
  }
  texture = p->texture;
  x = p->x;
  y = p->shelfY;
  p->x += w;
  p->shelfH = std::max(p->shelfH, h);
  return true;
}

// Never returns null: blanks and failures give a glyph with texture 0. The pointer stays valid as
// the cache grows, since unordered_map does not move its elements and none are erased.
const FontCache::Glyph* FontCache::GetGlyph(const std::string& font, bool bold, bool italic, int pixelSize,
                                            char32_t cp) {
  Face& face = FaceFor(font, bold, italic);
  const std::string key = face.path + "#" + std::to_string(face.style) + "#" + std::to_string(pixelSize) + "#" +
                          std::to_string(static_cast<std::uint32_t>(cp));
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  Glyph& g = glyphs_[key];
  TTF_Font* f = Sized(face, pixelSize);
  if (!f || IsBlank(cp)) return &g;
  const Uint32 c = TTF_GlyphIsProvided32(f, cp) ? cp : TTF_GlyphIsProvided32(f, 0xFFFD) ? 0xFFFD : U'?';
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &adv);
  // The cache key holds no colour, so the glyph is rendered white and AppendText puts the colour
  // on the vertices.
  SDL_Surface* raw = TTF_RenderGlyph32_Blended(f, c, SDL_Color{255, 255, 255, 255});
  if (!raw) return &g;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return &g;
  int x = 0, y = 0;
  unsigned tex = 0;
  // One texel of clear border keeps neighbours out of the filtered edges.
  if (Place(s->w + 2, s->h + 2, tex, x, y)) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // SDL may pad its rows, so the row length comes from the pitch: 128 bytes is 32 pixels even if
    // the glyph is 30 wide. It is reset afterwards, or later uploads would read their rows
    // wrongly.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, s->pitch / 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x + 1, y + 1, s->w, s->h, GL_RGBA, GL_UNSIGNED_BYTE, s->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    g.texture = tex;
    g.width = s->w;
    g.height = s->h;
    // Only a negative bearing shifts the quad: minx -2 gives -2, minx 3 gives 0.
    g.offsetX = std::min(0, minx);
    g.u0 = static_cast<float>(x + 1) / kPageSize;
    g.v0 = static_cast<float>(y + 1) / kPageSize;
    g.u1 = static_cast<float>(x + 1 + s->w) / kPageSize;
    g.v1 = static_cast<float>(y + 1 + s->h) / kPageSize;
  }
  SDL_FreeSurface(s);
  return &g;
}

void FontCache::AppendText(const ParsedText& text, const TextLayoutResult& layout, const TextStyleIn& style,
                           const Matrix4x4& toWorld, unsigned white, Quads& out) {
  // Size 36 at 1.5 pixels per unit rasterises at 54, and k = 36 / 54 scales it back to local
  // units. When the clamp applies, k makes up for it: 300 is rasterised at 256 and enlarged by
  // about 1.17.
  const int pixelSize = std::clamp(static_cast<int>(std::lround(style.fontSize * style.pixelsPerUnit)), 4, 256);
  const float k = style.fontSize / static_cast<float>(pixelSize);  // local units per raster pixel
  auto corner = [&](float x, float y, float u, float v, Color c) {
    return BatchVertex(toWorld.MultiplyPoint3x4(Vector3(x, y, 0)), u, v, c);
  };
  for (const GlyphBox& gb : layout.glyphs) {
    if (gb.run < 0 || static_cast<size_t>(gb.run) >= text.runs.size()) continue;
    const TextStyle& rs = text.runs[static_cast<size_t>(gb.run)].style;
    Color c = style.color;
    // A run's own colour replaces the label's, but the alphas multiply, so fading the label fades
    // coloured runs as well.
    if (rs.hasColor) c = Color(rs.color.r, rs.color.g, rs.color.b, rs.color.a * style.color.a);
    c = c * style.tint;
    const Rect& box = gb.box;
    const Glyph* g = GetGlyph(style.font, rs.bold, rs.italic, pixelSize, gb.cp);
    const float h = g->height * k;
    // Centres the raster in its box: with yMax 50, height 50 and h 42, top is 46. Blanks have no
    // raster, so the line height stands in and gives the underline a position.
    const float top = box.yMax() - (box.height - (g->height > 0 ? h : LineHeight(style.font, style.fontSize))) * 0.5f;
    if (g->texture) {
      const float left = box.x + g->offsetX * k, right = left + g->width * k, bottom = top - h;
      // Two triangles per glyph. v0, the bitmap's top row, goes to the upper corners because y
      // grows upwards here.
      out[g->texture].insert(out[g->texture].end(),
                             {corner(left, bottom, g->u0, g->v1, c), corner(right, bottom, g->u1, g->v1, c),
                              corner(right, top, g->u1, g->v0, c), corner(left, bottom, g->u0, g->v1, c),
                              corner(right, top, g->u1, g->v0, c), corner(left, top, g->u0, g->v0, c)});
    }
    if (rs.underline) {
      const float baseline = top - Ascent(style.font, style.fontSize);
      // At least one screen pixel thick: size 36 gives 2.16 units, while size 10 at one pixel per
      // unit is raised from 0.6 to 1. The inner max prevents a division by zero.
      const float thick = std::max(1.0f / std::max(style.pixelsPerUnit, 1e-3f), style.fontSize * 0.06f);
      const float y0 = baseline - style.fontSize * 0.08f, y1 = y0 - thick;
      out[white].insert(out[white].end(), {corner(box.x, y1, 0.5f, 0.5f, c), corner(box.xMax(), y1, 0.5f, 0.5f, c),
                                           corner(box.xMax(), y0, 0.5f, 0.5f, c), corner(box.x, y1, 0.5f, 0.5f, c),
                                           corner(box.xMax(), y0, 0.5f, 0.5f, c), corner(box.x, y0, 0.5f, 0.5f, c)});
    }
  }
}
