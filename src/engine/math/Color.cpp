/*
 * Converts colours to and from hex text. Both directions go through Color32, which does the
 * scaling, clamping and rounding.
 */
#include "engine/math/Color.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHex(std::string& out, std::uint8_t v) {
  constexpr char digits[] = "0123456789ABCDEF";
  out += digits[v >> 4];
  out += digits[v & 0xF];
}

}  // namespace

bool Color::TryParseHtmlString(std::string_view html, Color& color) {
  if (html.empty() || html.front() != '#') return false;
  const std::string_view hex = html.substr(1);
  const size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  // Holds the longest accepted form; the length check above keeps the loop within it.
  int digits[8];
  for (size_t i = 0; i < n; ++i) {
    digits[i] = HexDigit(hex[i]);
    if (digits[i] < 0) return false;
  }
  const bool shortForm = n <= 4;
  const size_t channels = shortForm ? n : n / 2;
  // Alpha starts opaque and is overwritten only when the text has a fourth channel.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t c = 0; c < channels; ++c) {
    // Multiplying by 17 repeats the digit: A is 10, and 170 is AA.
    bytes[c] = shortForm ? static_cast<std::uint8_t>(digits[c] * 17)  // "F" means "FF"
                         : static_cast<std::uint8_t>(digits[2 * c] * 16 + digits[2 * c + 1]);
  }
  color = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

std::string Color::ToHtmlStringRGB() const {
  // A channel of 0.5 scales to 127.5, rounds to the even 128 and prints as 80.
  const Color32 c(*this);
  std::string out;
  out.reserve(6);
  AppendHex(out, c.r);
  AppendHex(out, c.g);
  AppendHex(out, c.b);
  return out;
}

std::string Color::ToHtmlStringRGBA() const {
  std::string out = ToHtmlStringRGB();
  AppendHex(out, Color32(*this).a);
  return out;
}
