#pragma once
// The game's memory totals for the diagnostics overlays, in bytes.
#include <cstdint>

#include "platform/services/Platform.h"

struct Profiler {
  static int64_t GetTotalAllocatedMemoryLong() { return Platform::MemoryInfo().totalAllocatedBytes(); }
  static int64_t GetTotalReservedMemoryLong() { return Platform::MemoryInfo().totalReservedBytes(); }
  // The same totals in MB (bytes / 1 048 576), as the overlays and reports show them.
  static float AllocatedMB() { return static_cast<float>(GetTotalAllocatedMemoryLong()) / 1048576.f; }
  static float ReservedMB() { return static_cast<float>(GetTotalReservedMemoryLong()) / 1048576.f; }
};
