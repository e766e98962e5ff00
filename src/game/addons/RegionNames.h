#pragma once
// The game's own table of region codes and their English names.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace AddOns {

struct RegionNames {
  // By two- or three-letter code, any case; nothing for a code that names no region.
  static std::optional<std::string_view> EnglishName(std::string_view code);
  static size_t Count();
};

}  // namespace AddOns
