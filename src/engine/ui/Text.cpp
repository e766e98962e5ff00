/*
 * Parses a label's markup on demand and hands the result, with the label's rectangle and style
 * fields, to LayoutText. The parse is cached in mutable members, but the layout is computed afresh
 * on each call. Link hit testing runs on both: glyph boxes come from the layout, link numbers from
 * the parsed runs.
 */
#include "engine/ui/Text.h"

#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"

void Text::Reflect(Reflector<Text>& r) {
  r.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("wordWrap", &Text::wordWrap);
}
HW_REGISTER_COMPONENT(Text)

const ParsedText& Text::parsed() const {
  // The fields are public and can change without notice, so the cache is checked by comparing its
  // inputs.
  if (!parsedValid_ || parsedSource_ != text || parsedRich_ != richText) {
    parsed_ = ParseRichText(text, richText);
    parsedSource_ = text;
    parsedRich_ = richText;
    parsedValid_ = true;
  }
  return parsed_;
}

TextLayoutResult Text::Layout() const {
  const RectTransform* rt = rectTransform();
  const Rect r = rt ? rt->rect() : Rect();
  return LayoutText(parsed(), r, {font, fontSize, lineSpacing, alignment, wordWrap});
}

int Text::FindIntersectingLink(Vector2 screenPoint, const Camera* cam) const {
  // The reference stays good across the Layout() call below: text has not changed in between, so
  // parsed() does not rebuild the cache.
  const ParsedText& p = parsed();
  if (p.links.empty()) return -1;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, cam, local)) return -1;
  // Binding to a member of the temporary result keeps that whole result alive for the loop.
  for (const GlyphBox& g : Layout().glyphs) {
    const int link = p.runs[static_cast<size_t>(g.run)].style.link;
    if (link < 0) continue;
    const Rect& b = g.box;
    // Edges are inclusive on both sides, so a point on the border of two glyphs goes to the
    // earlier one.
    if (local.x >= b.xMin() && local.x <= b.xMax() && local.y >= b.yMin() && local.y <= b.yMax()) return link;
  }
  return -1;
}
