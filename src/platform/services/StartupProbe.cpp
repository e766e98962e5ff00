/*
 * Measures start-up and logs it as one line. MarkStart sets the reference time and Arm switches
 * logging on; the first frame that ends while armed then runs Measure and hands its figures to
 * Line. Heap use comes from the C allocator, the other memory figures from smaps text under
 * /proc/self. The shared state is plain variables without a lock, so marking, arming and the frame
 * loop belong on one thread.
 */
#include "platform/services/StartupProbe.h"

#include <malloc.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "platform/services/MemoryInfo.h"

namespace {

using Clock = std::chrono::steady_clock;
// Set during static initialisation too, so Measure has a valid reference even if MarkStart was not
// called.
Clock::time_point started = Clock::now();
bool isArmed = false;
bool logged = false;

std::string ReadText(const char* path) {
  // A file that can't be opened reads as empty text, which leaves the figure taken from it at 0.
  std::ifstream in(path, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// Mesa's GL and its shader compiler; also the vendor-neutral dispatch libraries.
bool IsDriverLibrary(std::string_view path) {
  static constexpr std::array<std::string_view, 9> kParts = {
      "_dri.so", "/dri/", "libgallium", "libLLVM", "libGLX", "libEGL", "libglapi", "libGLdispatch", "libgbm"};
  for (std::string_view p : kParts)
    if (path.find(p) != std::string_view::npos) return true;
  return false;
}

class StartupProbeSystem : public EngineSystem {
 public:
  int order() const override { return 1000; }
  void OnEndOfFrame() override {
    if (!isArmed || logged) return;
    logged = true;
    Debug::Log(StartupProbe::Line(StartupProbe::Measure()));
  }
};

const bool registered = (World::RegisterSystemFactory([] { return std::make_unique<StartupProbeSystem>(); }), true);

}  // namespace

void StartupProbe::MarkStart() { started = Clock::now(); }
void StartupProbe::Arm() { isArmed = true; }
bool StartupProbe::armed() { return isArmed; }

int64_t StartupProbe::DriverLibrariesKb(std::string_view smaps) {
  int64_t kb = 0;
  bool driver = false;
  size_t pos = 0;
  while (pos < smaps.size()) {
    const size_t eol = smaps.find('\n', pos);
    const std::string_view line = smaps.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
    pos = eol == std::string_view::npos ? smaps.size() : eol + 1;
    if (line.empty()) continue;
    // A mapping's header starts with its address range ("7f..-7f.. r-xp ..."); its fields are
    // "Key:   value kB" lines.
    const size_t colon = line.find(':');
    const size_t dash = line.find('-');
    // A header may hold a colon as well, in its device number, so the order decides: in "7f00-7f10
    // r-xp 0 08:01 5 /usr/lib/libLLVM.so" the dash comes first.
    if (dash != std::string_view::npos && (colon == std::string_view::npos || dash < colon)) {
      const size_t slash = line.find('/');
      // Holds for the field lines up to the next header. A mapping without a path has no slash and
      // so turns counting off; after the libLLVM header above, "Rss: 120 kB" adds 120.
      driver = slash != std::string_view::npos && IsDriverLibrary(line.substr(slash));
    } else if (driver) {
      if (auto v = ParseProcField(line, "Rss")) kb += *v;
    }
  }
  return kb;
}

StartupFigures StartupProbe::Measure() {
  StartupFigures f;
  // One reading, taken before the slow /proc reads, serves both time figures.
  const auto now = Clock::now();
  f.msSinceMain = std::chrono::duration<double, std::milli>(now - started).count();
  f.monotonicNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  const struct mallinfo2 m = mallinfo2();
  // Blocks that malloc maps separately with mmap are missing from uordblks, so hblkhd is added.
  f.heapMB = static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
  if (auto kb = ParseProcField(ReadText("/proc/self/smaps_rollup"), "Anonymous")) f.anonymousMB = *kb / 1024.0;
  f.driverLibrariesMB = DriverLibrariesKb(ReadText("/proc/self/smaps")) / 1024.0;
  return f;
}

std::string StartupProbe::Line(const StartupFigures& f) {
  return fmt::format("startup: first frame {:.1f} ms after main; heap {:.1f} MB; anonymous {:.1f} MB; "
                     "GL driver libraries {:.1f} MB resident; monotonic {} ns",
                     f.msSinceMain, f.heapMB, f.anonymousMB, f.driverLibrariesMB, f.monotonicNs);
}
