#pragma once
// The game's debug log. Every operation composes its line; by default the line goes nowhere.
// SetEnabled(true) (the --debug-log switch) prints composed lines on stderr, and a sink lets a
// test or a tool observe them whether printing is on or not.
#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace AddOns {

class Debugger {
 public:
  enum class Level { Error, Warning, Status, Info, Prominent, Event };
  using Sink = std::function<void(Level, const std::string&)>;

  template <class T>
  static void LogError(const T& obj) {
    Emit(Level::Error, ToText(obj));
  }
  template <class T>
  static void LogWarning(const T& obj) {
    Emit(Level::Warning, "WARNING: " + ToText(obj));
  }
  template <class T>
  static void LogStatus(const T& obj) {
    Emit(Level::Status, ToText(obj));
  }
  template <class T>
  static void LogInfo(const T& obj) {
    Emit(Level::Info, ToText(obj));
  }
  template <class T>
  static void LogProminently(const T& obj) {
    Emit(Level::Prominent, ToText(obj));
  }

  template <class T>
  static void LogEvent(const T& obj) {
    Emit(Level::Event, "SendingEvent: " + ToText(obj));
  }
  template <class T>
  static void LogBBEvent(const T& obj) {
    Emit(Level::Event, "SendingEvent: " + ToText(obj));
  }
  // The line is the parameters alone; the event name is not part of it.
  template <class Map>
  static void LogEvent(std::string_view eventName, const Map& parameters) {
    Emit(Level::Event, fmt::format("{0}", ParametersText(parameters)));
  }
  template <class Map>
  static void LogBBEvent(std::string_view eventName, const Map& parameters) {
    Emit(Level::Event, fmt::format("{0}", ParametersText(parameters)));
  }

  // These compose nothing.
  static void Log(std::string_view msg) {}
  static void PrintInEditor(std::string_view msg, std::string_view colorCode) {}

  // "{key : value, key : value}" in the map's enumeration order; a missing value is empty.
  template <class Map>
  static std::string DictionaryToString(const Map& dictionary) {
    std::string text = "{";
    for (const auto& [key, value] : dictionary) {
      text += ToText(key);
      text += " : ";
      text += ToText(value);
      text += ", ";
    }
    return CloseDictionary(std::move(text));
  }

  // Text form of a logged value: strings as they are, numbers and other formattable values
  // through {fmt}, empty for a null pointer, an empty optional or std::monostate.
  template <class T>
  static std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::monostate>) {
      return {};
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      if constexpr (std::is_pointer_v<T>) {
        if (!value) return {};
      }
      return std::string(std::string_view(value));
    } else if constexpr (IsOptional<T>::value) {
      return value ? ToText(*value) : std::string();
    } else if constexpr (IsVariant<T>::value) {
      return std::visit([](const auto& v) { return ToText(v); }, value);
    } else {
      return fmt::format("{}", value);
    }
  }

  static void SetEnabled(bool enabled);
  static bool Enabled();
  // Installs an observer of every composed line; returns the previous one. Empty removes it.
  static Sink SetSink(Sink sink);

 private:
  template <class T>
  struct IsOptional : std::false_type {};
  template <class T>
  struct IsOptional<std::optional<T>> : std::true_type {};
  template <class T>
  struct IsVariant : std::false_type {};
  template <class... Ts>
  struct IsVariant<std::variant<Ts...>> : std::true_type {};

  template <class Map>
  static std::string ParametersText(const Map& parameters) {
    if constexpr (std::is_same_v<Map, std::nullptr_t>) {
      return {};
    } else if constexpr (std::is_pointer_v<Map> || IsOptional<Map>::value) {
      return parameters ? DictionaryToString(*parameters) : std::string();
    } else {
      return DictionaryToString(parameters);
    }
  }

  static std::string CloseDictionary(std::string text);
  static void Emit(Level level, const std::string& line);
};

}  // namespace AddOns
