#include "engine/core/Debug.h"

#include <cstdio>

namespace {
Debug::Sink g_sink;
bool g_sinkEvenWhenDisabled = false;
}  // namespace

void Debug::SetSink(Sink sink, bool evenWhenDisabled) {
  g_sink = std::move(sink);
  g_sinkEvenWhenDisabled = evenWhenDisabled;
}
void Debug::ResetSink() {
  g_sink = nullptr;
  g_sinkEvenWhenDisabled = false;
}

void Debug::Write(LogType type, std::string_view message) {
  if (!logEnabled && !(g_sink && g_sinkEvenWhenDisabled)) return;
  if (g_sink) {
    g_sink(type, std::string(message));
    return;
  }
  if (type == LogType::Log && !plainLinesOnStderr) return;
  const char* prefix = type == LogType::Error ? "error: " : type == LogType::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

void Debug::Log(std::string_view m) { Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogType::Error, m); }
