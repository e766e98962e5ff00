/*
 * Gives unused heap memory back to the system where glibc is the C library, and does nothing
 * elsewhere.
 */
#include "platform/services/MemoryRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ReleaseFreeHeapMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
