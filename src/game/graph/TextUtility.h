#pragma once
// Text clean-up on UTF-16 code units (the form names are stored in).
#include <string>

namespace ZVL::Utilities::TextUtility {

bool IsWhitespace(char16_t character);
std::u16string RemoveWhitespaces(const std::u16string& text);
// Keeps letters, digits and whitespace.
std::u16string RemoveSpecialCharacters(const std::u16string& text);

}  // namespace ZVL::Utilities::TextUtility
