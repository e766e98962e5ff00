#pragma once
// Names of enumeration constants, for data files (by name or number) and for text output.
//
//   HW_ENUM_NAMES(CharacterState, {"Hanging", 0}, {"Falling", 1})   // at global scope
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

struct EnumEntry {
  const char* name;
  long long value;
};

template <class E>
struct EnumTraits;  // specialise with: static std::span<const EnumEntry> entries();

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTraits<E>::entries(); };

// The constant's name, or its number as text when it has none.
template <NamedEnum E>
std::string EnumName(E value) {
  for (const auto& e : EnumTraits<E>::entries())
    if (e.value == static_cast<long long>(value)) return e.name;
  return std::to_string(static_cast<long long>(value));
}

template <NamedEnum E>
bool EnumFromName(std::string_view name, E& out) {
  for (const auto& e : EnumTraits<E>::entries())
    if (name == e.name) {
      out = static_cast<E>(e.value);
      return true;
    }
  return false;
}

#define HW_ENUM_NAMES(E, ...)                                        \
  template <>                                                        \
  struct EnumTraits<E> {                                             \
    static std::span<const EnumEntry> entries() {                    \
      static const EnumEntry table[] = {__VA_ARGS__};                \
      return table;                                                  \
    }                                                                \
  };
