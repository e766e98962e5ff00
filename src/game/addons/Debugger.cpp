#include "game/addons/Debugger.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace AddOns {
namespace {

std::atomic<bool> gEnabled{false};  // shipped builds never print
std::mutex gSinkMutex;
Debugger::Sink gSink;
std::atomic<bool> gHasSink{false};

}  // namespace

void Debugger::SetEnabled(bool enabled) { gEnabled = enabled; }

bool Debugger::Enabled() { return gEnabled; }

Debugger::Sink Debugger::SetSink(Sink sink) {
  std::lock_guard lock(gSinkMutex);
  Sink previous = std::exchange(gSink, std::move(sink));
  gHasSink = static_cast<bool>(gSink);
  return previous;
}

std::string Debugger::CloseDictionary(std::string text) {
  const auto end = text.find_last_not_of(", ");
  text.erase(end == std::string::npos ? 0 : end + 1);
  text += '}';
  return text;
}

void Debugger::Emit(Level level, const std::string& line) {
  if (gHasSink) {
    Sink sink;
    {
      std::lock_guard lock(gSinkMutex);
      sink = gSink;
    }
    if (sink) sink(level, line);  // outside the lock so a sink may log in turn
  }
  if (gEnabled) {
    std::string out = line;
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);  // one write keeps lines whole
  }
}

}  // namespace AddOns
