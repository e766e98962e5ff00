#pragma once
// The rich-text subset of labels: <b>, <i>, <u>, <color=#RRGGBB[AA]> (or a colour name),
// <link="id">...</link> and <br>. Tag names ignore case; values may be quoted. Anything that
// is not a well-formed supported tag stays as literal text; a closing tag without its opening
// tag is dropped.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

struct TextStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool hasColor = false;  // false: the label's own colour
  Color color = Color::white;
  int link = -1;          // index into ParsedText::links
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
  std::string text;  // UTF-8, tags removed
  TextStyle style;
};

struct TextLinkInfo {
  std::string id;
  std::string text;              // visible text of the link
  int firstCharacterIndex = 0;   // in characters (code points) of the visible text
  int characterCount = 0;
};

struct ParsedText {
  std::vector<TextRun> runs;
  std::vector<TextLinkInfo> links;
  std::string plain;             // the visible text
  int characterCount = 0;
};

// With richText false the whole source is one plain run.
ParsedText ParseRichText(std::string_view source, bool richText = true);

// UTF-8 helpers (invalid bytes read as U+FFFD, one byte each).
std::vector<char32_t> DecodeUtf8(std::string_view s);
void AppendUtf8(std::string& out, char32_t cp);
