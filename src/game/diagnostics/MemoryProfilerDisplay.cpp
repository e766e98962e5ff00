/*
 * Reads the profiler on a timer and shows both figures, rounded to whole megabytes, in the Text on
 * the same object.
 */
#include "game/diagnostics/MemoryProfilerDisplay.h"

#include <fmt/format.h>

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"
#include "platform/services/Profiler.h"

void MemoryProfilerDisplay::Reflect(Reflector<MemoryProfilerDisplay>& r) {
  // Registered because Start schedules Sample by its name.
  r.Method("Sample", &MemoryProfilerDisplay::Sample);
}

void MemoryProfilerDisplay::Awake() { myText = GetComponent<Text>(); }

// The zero delay gives the first reading without waiting for a full period.
void MemoryProfilerDisplay::Start() { InvokeRepeating("Sample", 0, 2); }

void MemoryProfilerDisplay::Sample() {
  m_allocatedRam = Profiler::AllocatedMB();
  m_reservedRam = Profiler::ReservedMB();
  if (myText)
    myText->text = fmt::format("Allocated: {}MBs \nReserved: {}MBs", Mathf::RoundToInt(m_allocatedRam),
                               Mathf::RoundToInt(m_reservedRam));
}

HW_REGISTER_COMPONENT(MemoryProfilerDisplay)
