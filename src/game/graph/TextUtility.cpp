/*
 * Filters UTF-16 text one code unit at a time, with two character tests deciding what is kept.
 * Order and repeats are preserved, and empty text gives empty text.
 */
#include "game/graph/TextUtility.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace ZVL::Utilities::TextUtility {

namespace {

// Unicode letter/digit classes from the C library's UTF-8 locale; surrogate halves are neither.
bool IsLetterOrDigit(char16_t c) {
  if (c < 128) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  // Created once, on the first non-ASCII character. If the locale is unavailable, non-ASCII
  // letters and digits count as neither.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (!utf8) return false;
  return iswalnum_l(static_cast<wint_t>(c), utf8) != 0;
}

}  // namespace

bool IsWhitespace(char16_t c) {
  // Unicode's white space, including the no-break space (160) but not the zero-width space (8203).
  return (c >= 9 && c <= 13) || c == 32 || c == 133 || c == 160 || c == 5760 || (c >= 8192 && c <= 8202) ||
         c == 8232 || c == 8233 || c == 8239 || c == 8287 || c == 12288;
}

std::u16string RemoveWhitespaces(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (!IsWhitespace(c)) out.push_back(c);
  return out;
}

// "A-1 b!" becomes "A1 b". Characters stored as surrogate pairs are dropped, since both halves
// fail the tests.
std::u16string RemoveSpecialCharacters(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (IsLetterOrDigit(c) || IsWhitespace(c)) out.push_back(c);
  return out;
}

}  // namespace ZVL::Utilities::TextUtility
