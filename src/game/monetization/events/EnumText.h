#pragma once
// Text forms of enumeration constants used in event names and values: the name itself, the
// "small" name (first letter lower-cased: RewardedAd -> rewardedAd), the "capital" name (first
// letter upper-cased) and the index (position in the enumeration's list of constants).
#include <cctype>
#include <string>
#include <string_view>

#include "engine/data/EnumTraits.h"

namespace VantorelMonetization::EventsTracking {

inline std::string FirstLetterSmall(std::string_view text) {
  std::string s(text);
  if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

inline std::string FirstLetterCapital(std::string_view text) {
  std::string s(text);
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

template <NamedEnum E>
std::string FirstLetterSmall(E value) {
  return FirstLetterSmall(EnumName(value));
}

template <NamedEnum E>
std::string FirstLetterCapital(E value) {
  return FirstLetterCapital(EnumName(value));
}

// -1 for a value that is not one of the constants.
template <NamedEnum E>
int EnumIndex(E value) {
  int i = 0;
  for (const auto& e : EnumTraits<E>::entries()) {
    if (e.value == static_cast<long long>(value)) return i;
    ++i;
  }
  return -1;
}

template <NamedEnum E>
int EnumCount() {
  return static_cast<int>(EnumTraits<E>::entries().size());
}

}  // namespace VantorelMonetization::EventsTracking
