/*
 * Splits label markup into styled runs, link records and plain text, and converts between UTF-8
 * and code points. ParseRichText looks for '<', lets ReadTag check the syntax and then decides
 * itself whether the name and value are supported. Text gathered since the last accepted tag is
 * flushed through Builder in the old style before the tag changes it. Builder updates runs, plain
 * text, character count and the open link together, which keeps them in step.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char cast matters because tolower is undefined for negative values, which bytes
  // above 0x7F can give.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<Color> ParseColorValue(std::string_view v) {
  Color c;
  if (!v.empty() && v.front() == '#') {
    if (Color::TryParseHtmlString(v, c)) return c;
    return std::nullopt;
  }
  static const std::pair<const char*, Color> names[] = {
      {"white", Color::white},   {"black", Color::black},           {"red", Color::red},
      {"green", Color::green},   {"blue", Color::blue},             {"yellow", Color::yellow},
      {"orange", {1.0f, 0.5f, 0.0f, 1.0f}}, {"purple", {0.627f, 0.125f, 0.941f, 1.0f}},
      {"grey", Color::grey},     {"gray", Color::gray}};
  const std::string name = Lower(v);
  for (const auto& [n, col] : names)
    if (name == n) return col;
  return std::nullopt;
}

struct Tag {
  bool closing = false;
  std::string name;
  std::string value;
  bool hasValue = false;
};

// Reads "<...>" at `i`; nullopt when it is not a well-formed tag.
std::optional<Tag> ReadTag(std::string_view s, size_t i, size_t& end) {
  const size_t close = s.find('>', i + 1);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = s.substr(i + 1, close - i - 1);
  // In "a < b <b>" the first '<' is refused here, so the scan can still find the real tag after
  // it.
  if (body.find('<') != std::string_view::npos) return std::nullopt;
  Tag t;
  if (!body.empty() && body.front() == '/') {
    t.closing = true;
    body.remove_prefix(1);
  }
  const size_t eq = body.find('=');
  std::string_view name = body.substr(0, eq);
  // Only letters may form a name, so "<3>" and "<b >" stay literal.
  if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  t.name = Lower(name);
  if (eq != std::string_view::npos) {
    if (t.closing) return std::nullopt;
    std::string_view v = body.substr(eq + 1);
    // A matching pair of quotes is stripped; an opening quote without its partner rejects the
    // whole tag.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    else if (!v.empty() && (v.front() == '"' || v.front() == '\'')) return std::nullopt;
    t.value = std::string(v);
    t.hasValue = true;
  }
  end = close + 1;
  return t;
}

class Builder {
 public:
  ParsedText out;
  TextStyle style;

  void Text(std::string_view s) {
    if (s.empty()) return;
    // Text in an unchanged style joins the last run, so "a<b></b>b" yields one run.
    if (out.runs.empty() || !(out.runs.back().style == style)) out.runs.push_back({"", style});
    out.runs.back().text.append(s);
    out.plain.append(s);
    // Pieces are cut at ASCII tag brackets, which never occur inside a multi-byte sequence, so
    // counting piece by piece is exact for valid UTF-8.
    const int n = static_cast<int>(DecodeUtf8(s).size());
    out.characterCount += n;
    if (style.link >= 0) {
      out.links[static_cast<size_t>(style.link)].text.append(s);
      out.links[static_cast<size_t>(style.link)].characterCount += n;
    }
  }
};
}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c >> 6) != 2) ok = false;
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skipping just one byte lets decoding pick up again at the next valid character.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

// The reverse of DecodeUtf8 for one code point: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

ParsedText ParseRichText(std::string_view source, bool richText) {
  Builder b;
  if (!richText) {
    b.Text(source);
    return std::move(b.out);
  }
  // Counters let nested tags of one kind close one at a time; colours need a stack because closing
  // one must bring back the one outside it.
  int bold = 0, italic = 0, underline = 0;
  std::vector<Color> colors;
  auto apply = [&] {
    b.style.bold = bold > 0;
    b.style.italic = italic > 0;
    b.style.underline = underline > 0;
    b.style.hasColor = !colors.empty();
    b.style.color = colors.empty() ? Color::white : colors.back();
  };
  size_t i = 0, textStart = 0;
  while (i < source.size()) {
    if (source[i] != '<') {
      ++i;
      continue;
    }
    size_t end = 0;
    const std::optional<Tag> tag = ReadTag(source, i, end);
    bool known = false;
    if (tag) {
      const std::string& n = tag->name;
      if (n == "b" || n == "i" || n == "u") {
        known = !tag->hasValue;
        int& counter = n == "b" ? bold : n == "i" ? italic : underline;
        // Clamped at zero, since a stray closing tag would otherwise cancel the next opening one.
        if (known) counter = tag->closing ? std::max(0, counter - 1) : counter + 1;
      } else if (n == "color") {
        if (tag->closing) {
          known = true;
          if (!colors.empty()) colors.pop_back();
        } else if (auto c = ParseColorValue(tag->value)) {
          known = true;
          colors.push_back(*c);
        }
      } else if (n == "link") {
        known = tag->closing || tag->hasValue;
      } else if (n == "br" && !tag->closing && !tag->hasValue) {
        known = true;
      }
    }
    if (!known) {
      // textStart stays put, so the rejected '<' goes out with the text that follows.
      ++i;  // literal '<'
      continue;
    }
    // Must precede the style and link changes below: this text belongs to the old style, and a new
    // link's first index is read from the updated count.
    b.Text(source.substr(textStart, i - textStart));
    if (tag->name == "link") {
      // Links do not nest: a new one ends the previous.
      b.style.link = -1;
      if (!tag->closing) {
        b.out.links.push_back({tag->value, "", b.out.characterCount, 0});
        b.style.link = static_cast<int>(b.out.links.size()) - 1;
      }
    }
    apply();
    // The line break counts as one character and belongs to an open link.
    if (tag->name == "br") b.Text("\n");
    i = textStart = end;
  }
  // Tags left open simply apply to the end of the text.
  b.Text(source.substr(textStart));
  return std::move(b.out);
}
