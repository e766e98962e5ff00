#pragma once
// The engine's own log. Switched off for the whole application by setting logEnabled = false.
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

enum class LogType { Log, Warning, Error };

struct Debug {
  static inline bool logEnabled = true;
  // Plain diagnostic lines reach stderr only when asked for (hangwick --debug-log); warnings
  // and errors always do. Sinks get every line.
  static inline bool plainLinesOnStderr = true;
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  template <class... A>
  static void LogFormat(fmt::format_string<A...> f, A&&... a) {
    Log(fmt::format(f, std::forward<A>(a)...));
  }
  // Where lines go (stderr by default); tests capture them here. Receives lines even while the
  // log is switched off only if `evenWhenDisabled` is set.
  using Sink = std::function<void(LogType, const std::string&)>;
  static void SetSink(Sink sink, bool evenWhenDisabled = false);
  static void ResetSink();
  static void Write(LogType type, std::string_view message);
};
