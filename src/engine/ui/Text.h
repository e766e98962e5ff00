#pragma once
// A text label laid out in its rectangle, with the rich-text subset of RichText.h and link hit
// testing.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

class Camera;

class Text : public Graphic {
 public:
  std::string text;
  std::string font;  // font asset name; empty: the default font
  float fontSize = 36;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wordWrap = true;

  static void Reflect(Reflector<Text>& r);

  // Parsed once per change of text or richText.
  const ParsedText& parsed() const;
  const std::vector<TextLinkInfo>& linkInfo() const { return parsed().links; }
  // The visible text without tags.
  const std::string& GetParsedText() const { return parsed().plain; }
  // Layout in the rect's local space (glyphs with their runs' styles).
  TextLayoutResult Layout() const;
  // Index into linkInfo() of the link whose characters contain the screen point, else -1.
  // `cam` is nullptr for screen-space overlay canvases.
  int FindIntersectingLink(Vector2 screenPoint, const Camera* cam = nullptr) const;

 private:
  mutable std::string parsedSource_;
  mutable bool parsedRich_ = true;
  mutable bool parsedValid_ = false;
  mutable ParsedText parsed_;
};
