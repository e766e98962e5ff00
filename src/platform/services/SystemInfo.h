#pragma once
// The device facts game code asks for, in the engine's vocabulary.
#include "platform/services/Platform.h"

struct SystemInfo {
  // Device RAM in MB.
  static int systemMemorySize() { return Platform::MemoryInfo().systemMemorySizeMB(); }
};
