#pragma once
// Checks of numeric switches: a NaN, an infinity or an absurd value is refused with one short
// line instead of running for ever or overflowing.
#include <cmath>
#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

// A finite number from `min` to `max`.
inline CLI::Validator FiniteNumber(double min, double max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        double v = 0;
        if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v))
          return fmt::format("{} is not a number", text);
        if (v < min || v > max) return fmt::format("{} is not from {:g} to {:g}", text, min, max);
        return {};
      },
      fmt::format("NUMBER in [{:g}, {:g}]", min, max));
}

// A whole number from `min` to `max`.
inline CLI::Validator WholeNumber(long long min, long long max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        long long v = 0;
        if (!CLI::detail::lexical_cast(text, v)) return fmt::format("{} is not a whole number", text);
        if (v < min || v > max) return fmt::format("{} is not from {} to {}", text, min, max);
        return {};
      },
      fmt::format("INT in [{}, {}]", min, max));
}
