#pragma once
// Places the characters of a parsed label in its rectangle: word wrap at spaces (long words
// break anywhere), explicit line breaks, alignment by TextAnchor. Glyph sizes come from the
// font through TextMeasure; until a renderer installs its font metrics, every character is half
// the font size wide and a line is 1.2 font sizes high, so layouts are deterministic headless.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/RichText.h"

struct TextMeasure {
  // Advance of one character in pixels (canvas units).
  using AdvanceFn = std::function<float(const std::string& font, char32_t cp, float fontSize, bool bold)>;
  using LineHeightFn = std::function<float(const std::string& font, float fontSize)>;
  static void Set(AdvanceFn advance, LineHeightFn lineHeight);
  static void Reset();  // back to the fixed fallback
  static float Advance(const std::string& font, char32_t cp, float fontSize, bool bold);
  static float LineHeight(const std::string& font, float fontSize);
};

struct GlyphBox {
  char32_t cp = 0;
  int characterIndex = 0;  // in ParsedText characters
  int run = 0;
  Rect box;                // in the label's local space
};

struct TextLine {
  int firstGlyph = 0;
  int glyphCount = 0;
  float width = 0;
  float top = 0;
  float height = 0;
};

struct TextLayoutSettings {
  std::string font;
  float fontSize = 36;
  float lineSpacing = 1;  // multiplies the line height
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = true;
};

struct TextLayoutResult {
  std::vector<GlyphBox> glyphs;  // line breaks produce no glyph
  std::vector<TextLine> lines;
  Vector2 preferredSize;         // widest line, all lines' height
};

TextLayoutResult LayoutText(const ParsedText& text, const Rect& rect, const TextLayoutSettings& settings);
