/*
 * Answers how much RAM the device has and how much heap the game uses. The RAM size comes from the
 * environment override, else from MemTotal, else from sysconf, and is kept in sizeMB_ for later
 * calls. The heap figures are taken afresh from the allocator at each call and fall back to the
 * resident size in /proc/self/status.
 */
#include "platform/services/MemoryInfo.h"

#include <malloc.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"

namespace {

std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<int64_t> ParseInt(std::string_view digits) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be a number: "4096MB" stops at the M and is refused, as is a value beyond
  // int64_t.
  if (ec != std::errc() || digits.empty() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

int64_t ResidentBytes() {
  auto status = ReadText("/proc/self/status");
  if (!status) return 0;
  auto kb = ParseProcField(*status, "VmRSS");
  return kb ? *kb * 1024 : 0;
}

}  // namespace

std::optional<int64_t> ParseProcField(std::string_view text, std::string_view key) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    std::string_view line = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
    pos = eol == std::string_view::npos ? text.size() : eol + 1;
    // The length test keeps line[key.size()] in range, and the colon test stops a key from
    // matching a longer name that starts with it.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') continue;
    std::string_view rest = line.substr(key.size() + 1);
    size_t first = rest.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(first);
    size_t last = rest.find_first_not_of("0123456789");
    return ParseInt(rest.substr(0, last));
  }
  return std::nullopt;
}

std::optional<int> ParseMemTotalMB(std::string_view meminfo) {
  auto kb = ParseProcField(meminfo, "MemTotal");
  if (!kb || *kb <= 0) return std::nullopt;
  // The file counts in kB: 3906252 becomes 3814 MB, rounded down.
  return static_cast<int>(*kb / 1024);
}

DesktopMemoryInfo::DesktopMemoryInfo(std::string meminfoPath) : meminfoPath_(std::move(meminfoPath)) {
  if (const char* env = std::getenv(kOverrideEnv); env && *env) {
    auto mb = ParseInt(env);
    if (mb && *mb > 0 && *mb <= INT32_MAX)
      sizeMB_ = static_cast<int>(*mb);
    else
      Debug::LogWarning(std::string(kOverrideEnv) + " is not a positive number of MB; using the real size");
  }
}

std::unique_ptr<DesktopMemoryInfo> DesktopMemoryInfo::WithSize(int megabytes) {
  auto info = std::make_unique<DesktopMemoryInfo>("");
  // Set after the constructor has run, so this size wins over one from the environment.
  info->sizeMB_ = megabytes;
  return info;
}

int DesktopMemoryInfo::systemMemorySizeMB() {
  if (sizeMB_) return *sizeMB_;
  if (auto text = ReadText(meminfoPath_))
    if (auto mb = ParseMemTotalMB(*text)) return *(sizeMB_ = *mb);
  // Without /proc the C library still knows the page count.
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 on failure, which becomes 0 here; that 0 is kept too, so the lookup is not
  // repeated. The cast comes first so that the product is formed in 64 bits.
  sizeMB_ = pages > 0 && pageSize > 0 ? static_cast<int>(static_cast<int64_t>(pages) * pageSize / (1024 * 1024)) : 0;
  return *sizeMB_;
}

// mallinfo2 sums every arena; an allocator that replaces malloc (sanitizers) reports zeros, and
// then the resident size is the best figure left.
int64_t DesktopMemoryInfo::totalAllocatedBytes() {
  struct mallinfo2 m = mallinfo2();
  int64_t used = static_cast<int64_t>(m.uordblks + m.hblkhd);
  return used > 0 ? used : ResidentBytes();
}

int64_t DesktopMemoryInfo::totalReservedBytes() {
  struct mallinfo2 m = mallinfo2();
  // arena leaves out the large blocks that malloc maps on their own; hblkhd adds those.
  int64_t held = static_cast<int64_t>(m.arena + m.hblkhd);
  return held > 0 ? held : ResidentBytes();
}
