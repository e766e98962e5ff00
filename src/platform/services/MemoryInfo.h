#pragma once
// Device memory and the game's own memory figures.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/PlatformService.h"

class MemoryInfoService : public PlatformService {
 public:
  virtual int systemMemorySizeMB() = 0;       // the device's RAM
  virtual int64_t totalAllocatedBytes() = 0;  // heap in use
  virtual int64_t totalReservedBytes() = 0;   // memory held from the system for the heap
};

// The value of a "Key:   123 kB" line of a /proc file, in the file's unit.
std::optional<int64_t> ParseProcField(std::string_view text, std::string_view key);
// MemTotal of /proc/meminfo text, in MB.
std::optional<int> ParseMemTotalMB(std::string_view meminfo);

// Desktop: RAM from /proc/meminfo (overridable so tests can play a small phone), heap figures
// from the C allocator.
class DesktopMemoryInfo : public MemoryInfoService {
 public:
  static constexpr const char* kOverrideEnv = "HANGWICK_DEVICE_MEMORY_MB";

  // Reads `meminfoPath`, unless the environment sets the size.
  explicit DesktopMemoryInfo(std::string meminfoPath = "/proc/meminfo");
  // A fixed device size.
  static std::unique_ptr<DesktopMemoryInfo> WithSize(int megabytes);

  int systemMemorySizeMB() override;
  int64_t totalAllocatedBytes() override;
  int64_t totalReservedBytes() override;

 private:
  std::string meminfoPath_;
  std::optional<int> sizeMB_;  // read once: it does not change while we run
};
