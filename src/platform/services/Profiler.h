#pragma once
// The game's memory totals for the diagnostics overlays, in bytes.
#include <cstdint>

#include "platform/services/Platform.h"

struct Profiler {
  static int64_t GetTotalAllocatedMemoryLong() { return Platform::MemoryInfo().totalAllocatedBytes(); }
  static int64_t GetTotalReservedMemoryLong() { return Platform::MemoryInfo().totalReservedBytes(); }
};
