/*
 * Turns parsed text runs into positioned glyph boxes. LayoutText flattens the runs into one
 * character list with advances, cuts that list into line ranges, then places each range from the
 * top down. Widths and heights come from TextMeasure, whose two callbacks are process-wide state,
 * so replacing them affects later layouts but not results already returned.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace {
// A function-local static is built on first use, so a callback can be installed during static
// initialisation of another source file.
TextMeasure::AdvanceFn& AdvanceSlot() {
  static TextMeasure::AdvanceFn fn;
  return fn;
}
TextMeasure::LineHeightFn& LineHeightSlot() {
  static TextMeasure::LineHeightFn fn;
  return fn;
}

struct Char {
  char32_t cp;
  int index;
  int run;
  float advance;
};
}  // namespace

void TextMeasure::Set(AdvanceFn advance, LineHeightFn lineHeight) {
  AdvanceSlot() = std::move(advance);
  LineHeightSlot() = std::move(lineHeight);
}

void TextMeasure::Reset() { Set(nullptr, nullptr); }

float TextMeasure::Advance(const std::string& font, char32_t cp, float fontSize, bool bold) {
  if (AdvanceSlot()) return AdvanceSlot()(font, cp, fontSize, bold);
  return fontSize * 0.5f;
}

float TextMeasure::LineHeight(const std::string& font, float fontSize) {
  if (LineHeightSlot()) return LineHeightSlot()(font, fontSize);
  return fontSize * 1.2f;
}

TextLayoutResult LayoutText(const ParsedText& text, const Rect& rect, const TextLayoutSettings& s) {
  std::vector<Char> chars;
  int index = 0;
  for (size_t r = 0; r < text.runs.size(); ++r)
    for (char32_t cp : DecodeUtf8(text.runs[r].text)) {
      const float adv = cp == '\n' ? 0.0f : TextMeasure::Advance(s.font, cp, s.fontSize, text.runs[r].style.bold);
      // The index also counts line breaks, so it can run ahead of a glyph's position in the
      // output.
      chars.push_back({cp, index++, static_cast<int>(r), adv});
    }

  // Split into lines of character ranges [begin, end), breaking after the last space that fits.
  struct Range {
    size_t begin, end;
  };
  std::vector<Range> ranges;
  // A negative width switches wrapping off; a real width of 0 still wraps, one character to a
  // line.
  const float maxWidth = s.wordWrap ? rect.width : -1.0f;
  size_t lineStart = 0;
  // The bound is inclusive so that empty text, or text ending in a line break, still yields a last
  // empty line.
  while (lineStart <= chars.size()) {
    float width = 0;
    size_t i = lineStart, lastSpace = std::string::npos;
    bool hardBreak = false;
    for (; i < chars.size(); ++i) {
      if (chars[i].cp == '\n') {
        hardBreak = true;
        break;
      }
      // Requiring i > lineStart puts at least one character on a line, without which a too narrow
      // rectangle would loop forever. Spaces may overhang the edge, and the small tolerance
      // absorbs rounding in the summed advances.
      if (maxWidth >= 0 && width + chars[i].advance > maxWidth + 1e-3f && i > lineStart && chars[i].cp != ' ') break;
      if (chars[i].cp == ' ') lastSpace = i;
      width += chars[i].advance;
    }
    if (i >= chars.size() || hardBreak) {
      ranges.push_back({lineStart, i});
      lineStart = i + 1;  // past the line break (or the end)
      if (!hardBreak) break;
      continue;
    }
    // With advances of 5 and a width of 25, "ab cde" overflows at "e"; the last space is at 2, so
    // the lines are "ab" and "cde". A space at the very start of the line is no break point, as it
    // would leave an empty line.
    if (lastSpace != std::string::npos && lastSpace > lineStart) {
      ranges.push_back({lineStart, lastSpace});
      lineStart = lastSpace + 1;  // the space at the break is not drawn
    } else {
      ranges.push_back({lineStart, i});
      lineStart = i;
    }
  }

  TextLayoutResult out;
  const float lineHeight = TextMeasure::LineHeight(s.font, s.fontSize) * s.lineSpacing;
  const float total = lineHeight * static_cast<float>(ranges.size());
  // AnchorY of 1 starts at the top edge, and 0 puts the bottom of the last line on the lower edge.
  // Text taller than the rectangle makes the difference negative and spills out by the same rule.
  float top = rect.yMax() - (rect.height - total) * (1.0f - AnchorY(s.alignment));
  for (const Range& r : ranges) {
    float width = 0;
    for (size_t i = r.begin; i < r.end; ++i) width += chars[i].advance;
    // Trailing spaces do not count for alignment.
    for (size_t i = r.end; i > r.begin && chars[i - 1].cp == ' '; --i) width -= chars[i - 1].advance;
    // The glyph count is filled in once the line's glyphs have been appended.
    TextLine line{static_cast<int>(out.glyphs.size()), 0, width, top, lineHeight};
    float x = rect.xMin() + (rect.width - width) * AnchorX(s.alignment);
    for (size_t i = r.begin; i < r.end; ++i) {
      out.glyphs.push_back({chars[i].cp, chars[i].index, chars[i].run, Rect(x, top - lineHeight, chars[i].advance, lineHeight)});
      x += chars[i].advance;
    }
    line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
    out.preferredSize.x = std::max(out.preferredSize.x, width);
    out.lines.push_back(line);
    top -= lineHeight;
  }
  out.preferredSize.y = total;
  return out;
}
