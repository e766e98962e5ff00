#pragma once
// Text placed in the world (labels over objects). A line is characterSize * fontSize / 10 world
// units high, as with the usual 10-pixels-per-unit text mesh.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TextAnchor.h"

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
HW_ENUM_NAMES(TextAlignment, {"Left", 0}, {"Center", 1}, {"Right", 2})

class TextMesh : public Renderer {
 public:
  std::string text;
  std::string font;        // font asset name; empty: the default font
  int fontSize = 0;        // 0: the font's default size (13)
  float characterSize = 1;
  float lineSpacing = 1;
  Color color = Color::white;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;

  static void Reflect(Reflector<TextMesh>& r);
  int effectiveFontSize() const { return fontSize > 0 ? fontSize : 13; }
  // World units per line.
  float lineHeight() const { return characterSize * static_cast<float>(effectiveFontSize()) * 0.1f * lineSpacing; }
};
