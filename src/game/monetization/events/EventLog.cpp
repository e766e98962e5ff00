#include "game/monetization/events/EventLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace VantorelMonetization::EventsTracking {

namespace {
bool g_reportedFailure = false;
std::string g_checkedPath;  // the file whose tail this run has looked at

// Cuts a line left half-written (a full disk, a killed process) back to the last whole line, so
// every line of the file stays one JSON object.
void DropTornTail(int fd) {
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size <= 0) return;
  char last = '\n';
  if (::pread(fd, &last, 1, size - 1) != 1 || last == '\n') return;
  off_t keep = 0;
  char buf[4096];
  for (off_t end = size; end > 0 && keep == 0;) {
    const off_t start = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
    const ssize_t n = ::pread(fd, buf, static_cast<size_t>(end - start), start);
    if (n <= 0) return;
    for (ssize_t i = n - 1; i >= 0; --i)
      if (buf[i] == '\n') {
        keep = start + i + 1;
        break;
      }
    end = start;
  }
  if (::ftruncate(fd, keep) == 0)
    Debug::LogWarning("events: dropped a half-written last line of " + g_checkedPath);
}

// One write per line: a line is in the file whole or, after a short write, not at all.
bool AppendLine(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);  // read: the tail check
  if (fd < 0) return false;
  if (g_checkedPath != path) {
    g_checkedPath = path;
    DropTornTail(fd);
  }
  ssize_t n;
  do {
    n = ::write(fd, text.data(), text.size());
  } while (n < 0 && errno == EINTR);
  bool ok = n == static_cast<ssize_t>(text.size());
  if (!ok && n > 0) {
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end >= n) (void)!::ftruncate(fd, end - n);
  }
  if (::close(fd) != 0) ok = false;
  return ok;
}
}  // namespace

std::string EventLog::DataDir() {
  return Application::persistentDataPath.empty() ? PlayerPrefs::DefaultDataDir()
                                                 : Application::persistentDataPath;
}

std::string EventLog::Path() { return (std::filesystem::path(DataDir()) / kFileName).string(); }

void EventLog::Append(std::string_view kind, std::string_view name, const EventParameters* parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  if (parameters)
    for (const auto& entry : *parameters) {
      const auto& key = entry.first;
      std::visit([&](const auto& v) { params[key] = v; }, entry.second);
    }
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["t"] = Time::timeAsDouble;
  line["sink"] = "catalogue";
  line["kind"] = kind;
  line["name"] = name;
  line["params"] = std::move(params);

  std::error_code ec;
  std::filesystem::create_directories(DataDir(), ec);
  const bool written = AppendLine(Path(), line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n');
  if (!written && !g_reportedFailure) {
    // Once per run: analytics must never stop play, but a missing log should not go unnoticed.
    g_reportedFailure = true;
    Debug::LogWarning("events: cannot write " + Path());
  }
}

}  // namespace VantorelMonetization::EventsTracking
